// The rhombic-calc executable: the arguments to runCalc, its output to the standard streams
// or to the file --output names, and the host's part of the model commands: nec2c run as a
// process through the platform's runner (POSIX or Windows), the progress line on a terminal.
#include <atomic>
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc.hpp"
#include "calc/model_host.hpp"
#include "hosts/binary_streams.hpp"
#include "hosts/progress_line.hpp"
#ifdef _WIN32
#include "hosts/windows_process.hpp"
#else
#include "hosts/posix_process.hpp"
#endif

namespace {

// Writes `bytes` to `file` and flushes it; false when any of it could not be written.
bool writeAll(std::FILE* file, const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
           std::fflush(file) == 0;
}

#ifdef _WIN32
using PlatformRunner = rhombic::WindowsProcessRunner;
#else
using PlatformRunner = rhombic::PosixProcessRunner;
#endif

// The model commands' host: the platform's process runner, made when a command first needs
// it (it owns the stop signals, or the console's control events, while it lives), and the
// progress line on a terminal.
class ProcessHost final : public rhombic::ModelHost {
public:
    rhombic::ProcessRunner* runner() override {
        if (!runner_) runner_ = std::make_unique<PlatformRunner>();
        return runner_.get();
    }
    void progress(std::string_view line) override { progress_.show(line); }
    const std::atomic<bool>* stopRequest() override {
        runner()->stopOnInterrupt(interrupted_);
        return &interrupted_;
    }

private:
    rhombic::ProgressLine progress_;
    std::atomic<bool> interrupted_ = false;   // declared first: it goes after the runner
    std::unique_ptr<PlatformRunner> runner_;
};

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
    ProcessHost host;
    const rhombic::CalcRun run =
        rhombic::runCalc(std::vector<std::string>(argv, argv + argc), &host);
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
