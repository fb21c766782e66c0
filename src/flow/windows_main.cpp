// rhombic.exe: the Windows console, the console on it, and the program.
#include "screen/console.hpp"
#include "hosts/windows_console.hpp"
#include "flow/program.hpp"

int main() {
    // Command-line arguments are not read.
    rhombic::WindowsConsole terminal;
    rhombic::Console console(terminal);
    rhombic::runProgram(console);
}
