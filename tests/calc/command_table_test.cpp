/*
 * Holds the command table, the manual page and the option readers to one another. The table is the
 * starting point: its commands and options are looked for in the manual, then the manual's option
 * names are looked for in the table. A last check hands parseArguments the options a row allows
 * and watches for the complaint that one was not read. The tests share no state, and those on the
 * manual read its text anew.
 */
#include "calc/command_table.hpp"

#include "calc/arguments.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace rhombic {
namespace {

// The manual page as roff: "--max-width" is written "\-\-max\-width" there.
std::string manualText() {
    // A file that cannot be opened gives an empty string here, not an error, so the callers test
    // for empty before they search.
    std::ifstream file(RHOMBIC_CALC_MANUAL, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string roff(std::string_view text) {
    std::string escaped;
    // The string(1, c) keeps both arms of the choice strings; "max-width" comes out as
    // "max\-width".
    for (const char c : text) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return escaped;
}

TEST(CommandTable, TheManualShowsEveryCommandWithEachOfItsOptions) {
    const std::string manual = manualText();
#ifdef _WIN32
    if (manual.empty()) GTEST_SKIP() << "the source tree is out of reach";
#endif
    ASSERT_FALSE(manual.empty()) << RHOMBIC_CALC_MANUAL;
    for (const CommandEntry& command : commandTable()) {
        SCOPED_TRACE(std::string(command.name));
        // The line end in the pattern keeps a command from passing on a longer one that begins
        // with the same name.
        EXPECT_NE(manual.find(".B rhombic-calc " + std::string(command.name) + "\n"),
                  std::string::npos);
        for (const std::string_view option : optionNamesOf(command)) {
            EXPECT_NE(manual.find(roff("--" + std::string(option))), std::string::npos)
                << "--" << option;
        }
    }
}

TEST(CommandTable, TheManualNamesNoOptionThatNoCommandTakes) {
    const std::string manual = manualText();
#ifdef _WIN32
    if (manual.empty()) GTEST_SKIP() << "the source tree is out of reach";
#endif
    // One set for all commands: this test asks whether some command takes the option, not which.
    // It owns copies of the names.
    std::set<std::string> known;
    for (const CommandEntry& command : commandTable()) {
        for (const std::string_view option : optionNamesOf(command)) known.emplace(option);
    }
    // a name the manual writes is an option's, or the beginning of one (its abbreviations)
    const std::regex written(R"(\\-\\-((?:[a-z0-9]|\\-)+))");
    // The iterator points into manual and at written, so both are named objects that outlive the
    // loop.
    for (auto at = std::sregex_iterator(manual.begin(), manual.end(), written);
         at != std::sregex_iterator(); ++at) {
        const std::string name = std::regex_replace((*at)[1].str(), std::regex(R"(\\-)"), "-");
        const bool begun = std::any_of(known.begin(), known.end(), [&](const std::string& option) {
            // True where name is a prefix of option: "max" passes on "max-width", while
            // "max-widths" matches no shorter name.
            return option.compare(0, name.size(), name) == 0;
        });
        EXPECT_TRUE(begun) << "--" << name;
    }
}

// An option the row of a command allows and its reader would pass over: each option, with a
// value and without (a value that is wrong for it still reaches its reader), is read.
TEST(CommandTable, EachCommandsReaderReadsEveryOptionItsRowAllows) {
    for (const CommandEntry& command : commandTable()) {
        for (const std::string_view option : optionNamesOf(command)) {
            if (option == "help" || option == "version") continue;
            SCOPED_TRACE(std::string(command.name) + " --" + std::string(option));
            const std::string name = "--" + std::string(option);
            for (const std::vector<std::string>& words :
                 {std::vector<std::string>{name}, std::vector<std::string>{name, "1"}}) {
                std::vector<std::string> line{"rhombic-calc", std::string(command.name)};
                line.insert(line.end(), words.begin(), words.end());
                const ParsedArguments parsed = parseArguments(line);
                // Only the "is not read" message counts; a complaint about the value "1" or a
                // missing option is let through, since the reader was reached.
                EXPECT_EQ(parsed.message.find("is not read"), std::string::npos) << parsed.message;
            }
        }
    }
}

}  // namespace
}  // namespace rhombic
