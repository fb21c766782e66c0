// The program in a web page: the page's terminal, the console on it, and the program.
#include "screen/console.hpp"
#include "hosts/web_terminal.hpp"
#include "flow/program.hpp"

int main() {
    rhombic::WebTerminal terminal;
    rhombic::Console console(terminal);
    rhombic::runProgram(console);
}
