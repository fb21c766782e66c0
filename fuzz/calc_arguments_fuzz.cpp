// rhombic-calc's whole run from an arbitrary command line, with no engine to run: the status
// is one of 0 to 4 (3, no engine, only for the model commands); standard output is never empty
// on status 0 and always empty otherwise, but for a band view with invalid frequencies (1);
// each line on standard error starts with the program's name, and besides the site warnings
// there is one at most, and one whenever the status is not 0; a file is named for the output
// only on status 0 (runCalc writes none); a second run of the same line gives the same result
// (the reading of a line keeps nothing for the next).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc.hpp"
#include "fuzz_check.hpp"

namespace rhombic {
namespace {

constexpr std::size_t maximumWords = 24;

// The words of the line, split at each 0 byte (a word of argv holds none); the program's
// name first, as main passes it.
std::vector<std::string> wordsFrom(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"rhombic-calc"};
    std::string word;
    for (std::size_t at = 0; at < size && words.size() < maximumWords; ++at) {
        if (data[at] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[at]);
        }
    }
    if (words.size() < maximumWords && !word.empty()) words.push_back(word);
    return words;
}

// "rhombic-calc: plan: warning: ...": the program, a command's name, then the warning.
bool isWarning(std::string_view line) {
    constexpr std::string_view program = "rhombic-calc: ";
    if (!line.starts_with(program)) return false;
    line.remove_prefix(program.size());
    const std::size_t end = line.find(": ");
    if (end == 0 || end == std::string_view::npos) return false;
    for (const char c : line.substr(0, end)) {
        if (c < 'a' || c > 'z') return false;
    }
    return line.substr(end + 2).starts_with("warning: ");
}

std::string shownLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) line += "[" + word + "]";
    return line;
}

}  // namespace
}  // namespace rhombic

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rhombic;
    const std::vector<std::string> words = wordsFrom(data, size);
    const CalcRun run = runCalc(words);
    const std::string line = shownLine(words);
    const bool modelCommand = words.size() > 1 && (words[1] == "model" || words[1] == "pattern");
    fuzzCheck(run.status >= 0 && run.status <= 4 && (run.status != 3 || modelCommand),
              "the status is 0 to 4, and 3 only for a model command",
              std::to_string(run.status) + " for " + line);
    fuzzCheck((run.status == 0) != run.out.empty() || (run.status == 1 && modelCommand),
              "output exactly when the status is 0", line);
    fuzzCheck(run.status == 0 || run.outputPath.empty(), "a file to write only on status 0", line);
    fuzzCheck(run.err.empty() || run.err.back() == '\n', "standard error ends its line", run.err);
    int problems = 0;
    for (std::size_t at = 0; at < run.err.size();) {
        const std::size_t end = run.err.find('\n', at);
        const std::string_view errLine = std::string_view(run.err).substr(at, end - at);
        fuzzCheck(errLine.starts_with("rhombic-calc: "), "each message names the program", run.err);
        if (!isWarning(errLine)) ++problems;
        at = end + 1;
    }
    fuzzCheck(problems == (run.status == 0 ? 0 : 1),
              "one line says what went wrong, and only when something did",
              "\"" + run.err + "\" for " + line);
    const CalcRun again = runCalc(words);
    fuzzCheck(again.status == run.status && again.out == run.out && again.err == run.err &&
                  again.outputPath == run.outputPath,
              "the same line gives the same run", line);
    return 0;
}
