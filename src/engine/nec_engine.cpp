// nec2c through the runner: the run's files in its scratch folder, the output read only
// when it is within the limit, the log's last lines in the message of a failure.
#include "engine/nec_engine.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/deck_size.hpp"

namespace rhombic {
namespace {

constexpr std::size_t logTailBytes = 4096;   // of a failing engine's log, the end kept
// Line breaks counted back from the end of the trimmed log, so this is also the most lines a
// message keeps.
constexpr std::size_t logLines = 4;

// At most `limit` bytes of the file at `path` from `offset`; empty when it cannot be read.
std::string fileText(const std::filesystem::path& path, std::uint64_t offset, std::uint64_t limit) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    file.seekg(static_cast<std::streamoff>(offset));
    // The whole `limit` is allocated before reading, so callers pass a bounded one: logTailBytes,
    // or a size already found to be under the output limit.
    std::string text(static_cast<std::size_t>(limit), '\0');
    file.read(text.data(), static_cast<std::streamsize>(limit));
    // A file shorter than `limit` leaves zero bytes at the end of the buffer; cutting to the count
    // read drops them.
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return text;
}

// The size of the file at `path`; 0 when there is none.
std::uint64_t fileSize(const std::filesystem::path& path) {
    // The error_code overload keeps a missing file from throwing; it counts as empty instead.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

std::string logTail(const std::filesystem::path& log) {
    const std::uint64_t size = fileSize(log);
    // A 10000-byte log is read from byte 5904; one of 4096 bytes or fewer is read from its start.
    const std::uint64_t from = size > logTailBytes ? size - logTailBytes : 0;
    return logLine(fileText(log, from, logTailBytes));
}

}  // namespace

// The runner is held by reference and must outlive the engine.
NecEngine::NecEngine(ProcessRunner& runner, std::filesystem::path program, NecEngineLimits limits)
    : runner_(runner), program_(std::move(program)), limits_(limits) {}

// Changes no member, and each call works in a scratch folder of its own, so calls running at once
// do not mix their files.
EngineResult NecEngine::run(std::string_view deck) {
    const std::string name = program_.filename().string();
    // Owns the folder until the function returns: the output and the log must be read before then,
    // as the folder goes with this object.
    std::unique_ptr<Scratch> folder;
    try {
        folder = runner_.scratch();
    } catch (const std::system_error& error) {
        return {EngineOutcome::Failed, {}, std::string("no scratch folder for ") + name + ": " + error.what()};
    }
    const std::filesystem::path input = folder->file("model.nec");
    const std::filesystem::path output = folder->file("model.out");
    const std::filesystem::path log = folder->file("engine.log");
    // The stream is a temporary that closes at the end of this condition, so the deck is flushed
    // to the file before the engine starts.
    if (!(std::ofstream(input, std::ios::binary) << deck)) {
        return {EngineOutcome::Failed, {}, "the deck could not be written to " + input.string()};
    }
    // The names here are relative to the working folder and must match those given to folder->file
    // above, or the results are looked for in the wrong place.
    ProcessRequest request{program_, {"-i", "model.nec", "-o", "model.out"}, folder->path(),
                           "engine.log", limits_.deadline, limits_.outputLimit};
    const ProcessResult ran = runner_.run(request);
    const std::string limitText = megabytesText(limits_.outputLimit);
    // Only Exited goes on to the checks below; every other end returns its message here, without
    // reading the output or the log.
    switch (ran.end) {
    case ProcessEnd::Missing:
        return {EngineOutcome::Missing, {}, program_.string() + " could not be started"};
    case ProcessEnd::Failed:
        return {EngineOutcome::Failed, {},
                "could not start " + program_.string() + " (error " + std::to_string(ran.status) + ")"};
    case ProcessEnd::Signalled:
        return {EngineOutcome::Failed, {}, name + " was killed by signal " + std::to_string(ran.status)};
    case ProcessEnd::TimedOut:
        return {EngineOutcome::TimedOut, {},
                name + " ran past the engine timeout of " + durationText(limits_.deadline) +
                    " and was stopped (--engine-timeout SECONDS gives it longer)"};
    case ProcessEnd::TooLarge:
        return {EngineOutcome::TooLarge, {},
                name + " wrote more than the " + limitText + " of output the program reads"};
    case ProcessEnd::Stopped:
        return {EngineOutcome::Stopped, {}, name + " was stopped"};
    case ProcessEnd::Exited: break;
    }
    // A file at the limit was cut there (a wrapper may exit with a status of its own then).
    const std::uint64_t size = fileSize(output);
    if (size >= limits_.outputLimit) {
        return {EngineOutcome::TooLarge, {},
                name + " wrote more than the " + limitText + " of output the program reads"};
    }
    // Tested before the output is read: a failing status discards whatever was written, and the
    // log's end explains it.
    if (ran.status != 0) {
        const std::string said = logTail(log);
        return {EngineOutcome::Failed, {},
                name + " exited with status " + std::to_string(ran.status) + (said.empty() ? "" : ": " + said)};
    }
    // An output that is missing, unreadable or empty comes back as empty text, so one test covers
    // all three.
    std::string text = fileText(output, 0, size);
    if (text.empty()) return {EngineOutcome::Failed, {}, name + " wrote no output"};
    return {EngineOutcome::Done, std::move(text), {}};
}

std::string logLine(std::string_view log) {
    constexpr std::size_t longest = 200;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!log.empty() && isSpace(log.front())) log.remove_prefix(1);
    while (!log.empty() && isSpace(log.back())) log.remove_suffix(1);
    // the last lines only: what an engine says last is why it failed
    std::size_t start = log.size();
    // Walks back to just after the fourth line break from the end: "a\nb\nc\nd\ne" stops at 2 and
    // keeps b to e. With fewer breaks `start` reaches 0 and everything stays.
    for (std::size_t lines = 0; start > 0; --start) {
        if (log[start - 1] == '\n' && ++lines == logLines) break;
    }
    log.remove_prefix(start);
    while (!log.empty() && isSpace(log.front())) log.remove_prefix(1);
    std::string line;
    for (std::size_t at = 0; at < log.size(); ++at) {
        // Unsigned, so that bytes above 127, as in UTF-8 text, do not turn negative and pass for
        // control characters.
        const auto code = static_cast<unsigned char>(log[at]);
        if (log[at] == '\n') {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            // The end of the log is already trimmed, so text always follows and no message ends in
            // "; ".
            line += "; ";
            while (at + 1 < log.size() && isSpace(log[at + 1])) ++at;   // blank lines, indents
        } else {
            line += code < 32 || code == 127 ? ' ' : log[at];
        }
    }
    // Keeps the end: 250 characters become "..." and the last 197, 200 in all.
    if (line.size() > longest) line = "..." + line.substr(line.size() - (longest - 3));
    return line;
}

std::string durationText(std::chrono::milliseconds duration) {
    const auto ms = duration.count();
    // Whole hours only: 7200000 ms gives "2 h", but 5400000 ms falls through to "5400 s".
    if (ms % 3600000 == 0) return std::to_string(ms / 3600000) + " h";
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
    // Tenths are cut, not rounded: 1550 ms gives "1.5 s".
    return std::to_string(ms / 1000) + "." + std::to_string((ms % 1000) / 100) + " s";
}

}  // namespace rhombic
