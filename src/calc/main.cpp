// The rhombic-calc executable: the arguments to runCalc, with nec2c's process as the engine,
// and its output to the standard streams and the files it asks for.
#include <atomic>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "calc/calc.hpp"
#include "calc/nec_process_engine.hpp"
#include "hosts/engine_process.hpp"

namespace {

std::atomic<bool> interrupted = false;

// The host of the engine's commands: nec2c found on PATH or by --engine, Ctrl-C to stop a
// search, a progress line where standard error is a terminal.
rhombic::ModelHost modelHost() {
    rhombic::ModelHost host;
    host.findEngine = [](std::string_view given) -> std::unique_ptr<rhombic::Engine> {
        const std::optional<std::filesystem::path> program = rhombic::findEngine(given, "nec2c");
        if (!program) return nullptr;
        rhombic::stopEnginesOnInterrupt(interrupted);
        return std::make_unique<rhombic::NecProcessEngine>(*program);
    };
    host.cores = static_cast<int>(std::thread::hardware_concurrency());
    host.stop = &interrupted;
    if (rhombic::standardErrorIsTerminal()) {
        host.progress = [](std::string_view line) {
            const std::string shown = "\r\x1b[K" + std::string(line);
            std::fwrite(shown.data(), 1, shown.size(), stderr);
            std::fflush(stderr);
        };
        host.endProgress = [] { std::fputs("\r\x1b[K", stderr); };
    }
    return host;
}

}  // namespace

int main(int argc, char** argv) {
    // Numbers are read and written by the program's own code, never by the C library's
    // locale-dependent routines; the C locale all the same, whatever the environment says.
    std::setlocale(LC_ALL, "C");
    const rhombic::CalcRun run =
        rhombic::runCalc(std::vector<std::string>(argv, argv + argc), modelHost());
    std::fwrite(run.err.data(), 1, run.err.size(), stderr);
    int status = run.status;
    for (const rhombic::OutputFile& file : run.files) {
        std::ofstream out(file.path, std::ios::binary);
        out << file.text;
        out.close();
        if (!out) {
            std::fprintf(stderr, "rhombic-calc: %s could not be written\n", file.path.c_str());
            status = 1;
        }
    }
    if (std::fwrite(run.out.data(), 1, run.out.size(), stdout) != run.out.size() ||
        std::fflush(stdout) != 0) {
        std::fputs("rhombic-calc: standard output could not be written\n", stderr);
        return 1;
    }
    return status;
}
