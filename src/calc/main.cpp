// The rhombic-calc executable: the arguments to runCalc, with nec2c's process as the engine
// where the host has one, its output to the standard streams or to the file --output names,
// and the files it asks for.
#include <atomic>
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "calc/calc.hpp"
#include "hosts/binary_streams.hpp"
#ifdef RHOMBIC_ENGINE_PROCESS
#include "calc/nec_process_engine.hpp"
#include "hosts/engine_process.hpp"
#endif

namespace {

// Writes `bytes` to `file` and flushes it; false when any of it could not be written.
bool writeAll(std::FILE* file, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
           std::fflush(file) == 0;
}

// Writes `bytes` to a new file at `path`; a line on standard error when it cannot.
bool writeFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file != nullptr && writeAll(file, bytes);
    if (file == nullptr || std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "rhombic-calc: %s could not be written\n", path.c_str());
        return false;
    }
    return true;
}

// The host of the engine's commands: nec2c found on PATH or by --engine, Ctrl-C to stop a
// search, a progress line where standard error is a terminal. A host without the engine's
// process (Windows, so far) has no engine: the commands say how to get one.
rhombic::ModelHost modelHost() {
    rhombic::ModelHost host;
    host.cores = static_cast<int>(std::thread::hardware_concurrency());
#ifdef RHOMBIC_ENGINE_PROCESS
    static std::atomic<bool> interrupted = false;
    host.findEngine = [](std::string_view given) -> std::unique_ptr<rhombic::Engine> {
        const std::optional<std::filesystem::path> program = rhombic::findEngine(given, "nec2c");
        if (!program) return nullptr;
        rhombic::stopEnginesOnInterrupt(interrupted);
        return std::make_unique<rhombic::NecProcessEngine>(*program);
    };
    host.stop = &interrupted;
    if (rhombic::standardErrorIsTerminal()) {
        host.progress = [](std::string_view line) {
            std::string shown = "\r\x1b[K";
            shown += line;
            writeAll(stderr, shown);
        };
        host.endProgress = [] { writeAll(stderr, "\r\x1b[K"); };
    }
#endif
    return host;
}

}  // namespace

int main(int argc, char** argv) {
    // Numbers are read and written by the program's own code, never by the C library's
    // locale-dependent routines; the C locale all the same, whatever the environment says.
    std::setlocale(LC_ALL, "C");
    rhombic::useBinaryStandardStreams();   // the same bytes as on Linux
    const rhombic::CalcRun run =
        rhombic::runCalc(std::vector<std::string>(argv, argv + argc), modelHost());
    std::fwrite(run.err.data(), 1, run.err.size(), stderr);
    int status = run.status;
    for (const rhombic::OutputFile& file : run.files) {
        if (!writeFile(file.path, file.text)) status = 1;
    }
    if (!run.out.empty() && !run.outputPath.empty()) {   // --output: nothing on standard output
        return writeFile(run.outputPath, run.out) ? status : 1;
    }
    if (!writeAll(stdout, run.out)) {
        std::fputs("rhombic-calc: standard output could not be written\n", stderr);
        return 1;
    }
    return status;
}
