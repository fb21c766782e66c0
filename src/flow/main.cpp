// The rhombic executable: the real terminal, the console on it, and the program.
#include "screen/console.hpp"
#include "hosts/posix_terminal.hpp"
#include "flow/program.hpp"

int main() {
    // Command-line arguments are not read.
    rhombic::PosixTerminal terminal;
    rhombic::Console console(terminal);
    rhombic::runProgram(console);
}
