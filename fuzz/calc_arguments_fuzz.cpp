// rhombic-calc's whole run from an arbitrary command line: the status is 0, 1 or 2, standard
// output is empty unless the status is 0 and never empty when it is, standard error is one
// line or nothing (a line of its own whenever the status is not 0), a file is named for the
// output only on status 0 (runCalc writes none), and a second run of the same line gives the
// same result (getopt_long's global state is reset between lines).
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
    fuzzCheck(run.status >= 0 && run.status <= 2, "the status is 0, 1 or 2",
              std::to_string(run.status) + " for " + line);
    fuzzCheck((run.status == 0) != run.out.empty(), "output exactly when the status is 0", line);
    fuzzCheck(run.status == 0 || run.outputPath.empty(), "a file to write only on status 0", line);
    const std::size_t firstNewline = run.err.find('\n');
    fuzzCheck(run.err.empty() || firstNewline == run.err.size() - 1,
              "standard error is one line or nothing", "\"" + run.err + "\" for " + line);
    fuzzCheck(run.status == 0 || !run.err.empty(), "a failed run says why", line);
    fuzzCheck(run.err.empty() || std::string_view(run.err).starts_with("rhombic-calc: "),
              "the message names the program", run.err);
    const CalcRun again = runCalc(words);
    fuzzCheck(again.status == run.status && again.out == run.out && again.err == run.err,
              "the same line gives the same run", line);
    return 0;
}
