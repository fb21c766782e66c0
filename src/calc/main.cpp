// The rhombic-calc executable: the arguments to runCalc, its output to the standard streams
// or to the file --output names, and the host's part of the model commands: nec2c run as a
// process in a scratch folder, the progress line on a terminal, the scratch folders removed
// on a signal (POSIX; elsewhere the model commands find no engine).
#include <atomic>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/calc.hpp"
#include "calc/model_host.hpp"
#include "hosts/binary_streams.hpp"
#include "engine/engine.hpp"
#ifndef _WIN32
#include "hosts/engine_process.hpp"
#include "hosts/progress_line.hpp"
#endif

namespace {

// Writes `bytes` to `file` and flushes it; false when any of it could not be written.
bool writeAll(std::FILE* file, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
           std::fflush(file) == 0;
}

#ifndef _WIN32
std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The model's Engine on the process runner: each run writes its deck to a scratch folder of
// its own, runs the program on it and reads its output back; the folder goes with the run.
class ProcessEngine final : public rhombic::Engine {
public:
    explicit ProcessEngine(std::filesystem::path program) : program_(std::move(program)) {}

    rhombic::EngineResult run(std::string_view deck) override {
        using rhombic::EngineOutcome;
        rhombic::ScratchFolder folder;
        const std::filesystem::path input = folder.file("model.nec");
        const std::filesystem::path output = folder.file("model.out");
        const std::filesystem::path log = folder.file("engine.log");
        std::ofstream(input, std::ios::binary) << deck;
        const std::string arguments[] = {"-i", input.string(), "-o", output.string()};
        const rhombic::EngineRun ran = rhombic::runEngine(program_, arguments, folder.path(), log);
        const std::string name = program_.filename().string();
        switch (ran.end) {
        case rhombic::EngineEnd::Missing:
            return {EngineOutcome::Missing, {}, program_.string() + " could not be started"};
        case rhombic::EngineEnd::Failed:
            return {EngineOutcome::Failed, {},
                    "could not start " + program_.string() + " (errno " +
                        std::to_string(ran.status) + ")"};
        case rhombic::EngineEnd::Signalled:
            return {EngineOutcome::Failed, {},
                    name + " was killed by signal " + std::to_string(ran.status)};
        case rhombic::EngineEnd::Exited: break;
        }
        if (ran.status != 0) {
            return {EngineOutcome::Failed, {},
                    name + " exited with status " + std::to_string(ran.status) + ": " +
                        rhombic::logLine(fileText(log))};
        }
        std::string text = fileText(output);
        if (text.empty()) return {EngineOutcome::Failed, {}, name + " wrote no output"};
        return {EngineOutcome::Done, std::move(text), {}};
    }

private:
    std::filesystem::path program_;
};

class ProcessHost final : public rhombic::ModelHost {
public:
    std::unique_ptr<rhombic::Engine> engine(std::string_view given) override {
        const std::optional<std::filesystem::path> program = rhombic::findEngine(given, "nec2c");
        if (!program) return nullptr;
        rhombic::removeScratchOnSignals();
        return std::make_unique<ProcessEngine>(*program);
    }
    void progress(std::string_view line) override { progress_.show(line); }
    const std::atomic<bool>* stopRequest() override {
        rhombic::stopEnginesOnInterrupt(interrupted_);
        return &interrupted_;
    }

private:
    rhombic::ProgressLine progress_;
    std::atomic<bool> interrupted_ = false;
};
#endif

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

}  // namespace

int main(int argc, char** argv) {
    // Numbers are read and written by the program's own code, never by the C library's
    // locale-dependent routines; the C locale all the same, whatever the environment says.
    std::setlocale(LC_ALL, "C");
    rhombic::useBinaryStandardStreams();   // the same bytes as on Linux
#ifndef _WIN32
    ProcessHost processHost;
    rhombic::ModelHost* host = &processHost;
#else
    rhombic::ModelHost* host = nullptr;
#endif
    const rhombic::CalcRun run =
        rhombic::runCalc(std::vector<std::string>(argv, argv + argc), host);
    std::fwrite(run.err.data(), 1, run.err.size(), stderr);
    int status = run.status;
    for (const rhombic::OutputFile& file : run.files) {   // optimize's --deck, --plan, --plot
        if (!writeFile(file.path, file.text)) status = 1;
    }
    // --output: nothing on standard output; a band view with a refused row is written too
    if (!run.outputPath.empty() && (run.status == 0 || !run.out.empty())) {
        return writeFile(run.outputPath, run.out) ? status : 1;
    }
    if (!writeAll(stdout, run.out)) {
        std::fputs("rhombic-calc: standard output could not be written\n", stderr);
        return 1;
    }
    return status;
}
