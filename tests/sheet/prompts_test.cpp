// The shared screen operations: head, yes/no question, any-key wait, positive prompt.
#include "sheet/prompts.hpp"

#include <gtest/gtest.h>

#include <string>

#include "screen/headless_terminal.hpp"
#include "support/key_script.hpp"
#include "support/scripted_run.hpp"

namespace rhombic {
namespace {

// The terminal must stay declared before the console: members are built in that order, and the
// console is built from the terminal.
struct Host {
    explicit Host(std::string_view script) : terminal(parseKeyScript(script)) {}
    HeadlessTerminal terminal;
    Console console{terminal};
};

// The "old" in row 12 is there to be wiped, which shows that the head clears the screen before it
// writes the title.
TEST(ShowScreenHead, LeavesOnlyTheTitleAndTheCursorAtRow2) {
    Host host("");
    host.console.moveCursor(12, 3, CheckSite::PromptMove);
    host.console.writeText("old");
    showScreenHead(host.console);
    EXPECT_EQ(trimmedRow(host.console.screen(), 1), std::string(21, ' ') + "The RHOMBIC Calculation Program");
    EXPECT_EQ(trimmedRow(host.console.screen(), 12), "");
    EXPECT_EQ(host.console.screen().cursor(), (Position{2, 1}));
}

TEST(AskYesNo, AnswersAtTheFirstYesOrNoKeyAndShowsNoKey) {
    struct Case {
        const char* keys;
        KeyAnswer answer;
        // Script keys still unread after the answer: "yn" is settled by the y and leaves the n for
        // whoever reads next.
        std::size_t keysLeft;
    };
    // The fifth script puts Enter, Esc, a blank, other letters and special keys before the n; each
    // must be passed over without ending the question.
    for (const Case& c : {Case{"Y", KeyAnswer::Yes, 0}, Case{"y", KeyAnswer::Yes, 0},
                          Case{"N", KeyAnswer::No, 0}, Case{"n", KeyAnswer::No, 0},
                          Case{"<ret><esc><sp>7jO<left><f1><c-c>n", KeyAnswer::No, 0},
                          Case{"yn", KeyAnswer::Yes, 1}}) {
        SCOPED_TRACE(c.keys);
        Host host(c.keys);
        EXPECT_EQ(askYesNo(host.console, 22, 20, "Do you want to continue?  < Y / N >"), c.answer);
        EXPECT_EQ(host.terminal.keysLeft(), c.keysLeft);
        EXPECT_EQ(trimmedRow(host.console.screen(), 22),
                  std::string(19, ' ') + "Do you want to continue?  < Y / N >");
        // The question ends its own line, so an echoed key would show up in row 23 or move the
        // cursor off its first column.
        EXPECT_EQ(trimmedRow(host.console.screen(), 23), "");
        EXPECT_EQ(host.console.screen().cursor(), (Position{23, 1}));
    }
}

// The x behind each first key must remain unread, and the screen is compared with a copy taken
// before the wait, so an echo or a cursor move fails too.
TEST(WaitAnyKey, EndsOnAnyKeyAndTakesOnlyThatOne) {
    for (const char* keys : {"<left>x", "<ret>x", "<f1>x", "qx", "<esc>x"}) {
        SCOPED_TRACE(keys);
        Host host(keys);
        const ScreenBuffer before = host.console.screen();
        waitAnyKey(host.console);
        EXPECT_EQ(host.terminal.keysLeft(), 1u);
        EXPECT_EQ(host.console.screen(), before);
    }
}

TEST(AskPositive, AcceptsOnlyStoredValuesAboveZero) {
    struct Case {
        const char* typed;
        Single value;
        bool accepted;
    };
    // The test for above zero applies to the number as stored. 1E-46 is positive as typed, but it
    // lies below half the smallest single, about 1.4E-45, and is stored as 0, so it is refused.
    // 3.4E38 still fits just under the largest single. An empty line and "watts" both read as 0.
    for (const Case& c : {Case{"0", 0.0f, false}, Case{"-1", -1.0f, false},
                          Case{"0.001", 0.001f, true}, Case{"1E-46", 0.0f, false},
                          Case{"", 0.0f, false}, Case{"watts", 0.0f, false},
                          Case{"3.4E38", 3.4e38f, true}, Case{"14.2", 14.2f, true}}) {
        SCOPED_TRACE(c.typed);
        Host host(std::string(c.typed) + "<ret>");
        const PromptValue got =
            askPositive(host.console, 8, 10, "What is the maximum power output PEP to be used",
                        CheckSite::PepEntry);
        // A refused value is still handed back: -1 returns as -1 with accepted false, so callers
        // must look at the flag.
        EXPECT_EQ(got.value, c.value);
        EXPECT_EQ(got.accepted, c.accepted);
        EXPECT_EQ(host.console.screen().cursor(), (Position{9, 1}));
    }
}

}  // namespace
}  // namespace rhombic
