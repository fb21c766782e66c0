// The rhombic-calc executable: the arguments to runCalc, its output to the standard streams
// or to the file --output names, and the host's part of the model commands: nec2c run as a
// process through the platform's runner (POSIX or Windows), the progress line on a terminal.
#include <atomic>
#include <clocale>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc.hpp"
#include "calc/exit_status.hpp"
#include "calc/escaped_text.hpp"
#include "calc/model_host.hpp"
#include "hosts/atomic_file.hpp"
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

// Puts each of `files` in place whole, or none of them: each is written to a temporary file
// beside its target first, and only when all are complete are they renamed over their
// targets. A line on standard error for each that could not be written; false then.
bool writeFiles(const std::vector<rhombic::OutputFile>& files) {
    const auto report = [](const std::string& path, const std::string& problem) {
        const std::string line = "rhombic-calc: " + rhombic::escapedText(path) +
                                 " could not be written: " + rhombic::escapedText(problem) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    };
    std::vector<rhombic::FileReplacement> replacements;
    bool ready = true;
    for (const rhombic::OutputFile& file : files) {
        replacements.emplace_back(file.path, file.text);
        if (!replacements.back().ready()) {
            report(file.path, replacements.back().problem());
            ready = false;
        }
    }
    if (!ready) return false;   // the temporary files go with the replacements
    bool written = true;
    for (std::size_t at = 0; at < files.size(); ++at) {
        if (!replacements[at].commit()) {
            report(files[at].path, replacements[at].problem());
            written = false;
        }
    }
    return written;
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
    const std::string err = rhombic::escapedLines(run.err);   // whatever a message quotes
    std::fwrite(err.data(), 1, err.size(), stderr);
    std::vector<rhombic::OutputFile> files = run.files;   // optimize's --deck, --plan, --plot
    // --output: nothing on standard output; a band view with a refused row is written too
    const bool outputToFile =
        !run.outputPath.empty() && (run.status == rhombic::doneStatus || !run.out.empty());
    if (outputToFile) files.push_back({run.outputPath, run.out});
    const int status = writeFiles(files) ? run.status : rhombic::invalidStatus;
    if (outputToFile) return status;
    if (!writeAll(stdout, run.out)) {
        std::fputs("rhombic-calc: standard output could not be written\n", stderr);
        return rhombic::invalidStatus;
    }
    return status;
}
