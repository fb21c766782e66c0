// The rhombic-calc executable: the arguments to runCalc, its output to the standard streams.
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/calc.hpp"

int main(int argc, char** argv) {
    // Numbers are read and written by the program's own code, never by the C library's
    // locale-dependent routines; the C locale all the same, whatever the environment says.
    std::setlocale(LC_ALL, "C");
    const rhombic::CalcRun run = rhombic::runCalc(std::vector<std::string>(argv, argv + argc));
    std::fwrite(run.err.data(), 1, run.err.size(), stderr);
    if (std::fwrite(run.out.data(), 1, run.out.size(), stdout) != run.out.size() ||
        std::fflush(stdout) != 0) {
        std::fputs("rhombic-calc: standard output could not be written\n", stderr);
        return 1;
    }
    return run.status;
}
