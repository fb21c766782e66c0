// The rhombic-calc executable: the arguments to runCalc, its output to the standard streams
// or to the file --output names.
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/calc.hpp"
#include "hosts/binary_streams.hpp"

namespace {

// Writes `bytes` to `file` and flushes it; false when any of it could not be written.
bool writeAll(std::FILE* file, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
           std::fflush(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Numbers are read and written by the program's own code, never by the C library's
    // locale-dependent routines; the C locale all the same, whatever the environment says.
    std::setlocale(LC_ALL, "C");
    rhombic::useBinaryStandardStreams();   // the same bytes as on Linux
    const rhombic::CalcRun run = rhombic::runCalc(std::vector<std::string>(argv, argv + argc));
    std::fwrite(run.err.data(), 1, run.err.size(), stderr);
    if (run.status == 0 && !run.outputPath.empty()) {   // --output: nothing on standard output
        std::FILE* file = std::fopen(run.outputPath.c_str(), "wb");
        const bool written = file != nullptr && writeAll(file, run.out);
        if (file == nullptr || std::fclose(file) != 0 || !written) {
            std::fprintf(stderr, "rhombic-calc: %s could not be written\n",
                         run.outputPath.c_str());
            return 1;
        }
        return 0;
    }
    if (!writeAll(stdout, run.out)) {
        std::fputs("rhombic-calc: standard output could not be written\n", stderr);
        return 1;
    }
    return run.status;
}
