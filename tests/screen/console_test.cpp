// The Console on the headless terminal: fit rule, wrap, scroll, erase, keys, failures.
#include "screen/console.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/run_failure.hpp"
#include "screen/headless_terminal.hpp"
#include "support/case_name.hpp"
#include "support/key_script.hpp"
#include "support/scripted_run.hpp"

namespace rhombic {
namespace {

// The terminal is declared before the console because the console is built on it: members are
// constructed in this order and destroyed in reverse, so the terminal outlives the console.
class ConsoleTest : public testing::Test {
protected:
    HeadlessTerminal terminal{};
    Console console{terminal};

    // Reads the console's own screen and not the terminal's last frame, since drawing alone
    // presents nothing. Trailing blanks are trimmed, so "" stands for a blank row, while leading
    // blanks are kept.
    std::string row(int n) const { return trimmedRow(console.screen(), n); }
    Position cursor() const { return console.screen().cursor(); }
    void at(int row, int column) { console.moveCursor(row, column, CheckSite::PromptMove); }
    // Writes "row N" on each of rows 1 to 25.
    void fillRows() {
        // Each row is reached by a move and not by a line break, and the short texts stay clear of
        // column 80, so filling rows 24 and 25 scrolls nothing.
        for (int n = 1; n <= screenRows; ++n) {
            at(n, 1);
            console.writeText("row " + std::to_string(n));
        }
    }
};

TEST_F(ConsoleTest, StartsHiddenAndBlankWithoutDrawingAnything) {
    EXPECT_EQ(terminal.presentCount(), 0u);
    EXPECT_FALSE(console.screen().cursorVisible());
}

TEST_F(ConsoleTest, PrintTextAtColumn60FitsWith21AndMovesOnWith22) {
    at(3, 60);
    // Columns 60 to 80 hold exactly 21 characters. Filling column 80 moves the cursor to the next
    // row at once, so the endLine that follows starts from row 4 and leaves it blank.
    console.printText(std::string(21, 'a'));
    EXPECT_EQ(row(3), std::string(59, ' ') + std::string(21, 'a'));
    EXPECT_EQ(cursor(), (Position{4, 1}));
    console.endLine();
    EXPECT_EQ(row(4), "");
    EXPECT_EQ(cursor(), (Position{5, 1}));

    at(10, 60);
    console.printText(std::string(22, 'b'));
    EXPECT_EQ(row(10), "");
    EXPECT_EQ(row(11), std::string(22, 'b'));
    EXPECT_EQ(cursor(), (Position{11, 23}));
}

TEST_F(ConsoleTest, WriteTextWrapsWithoutTheFitRule) {
    at(3, 60);
    // The same 22 characters' length that printText moves to the next row whole is split here, 21
    // on row 3 and one on row 4.
    console.writeText(std::string(21, 'a') + "z");
    EXPECT_EQ(row(3), std::string(59, ' ') + std::string(21, 'a'));
    EXPECT_EQ(row(4), "z");
    EXPECT_EQ(cursor(), (Position{4, 2}));
}

TEST_F(ConsoleTest, ItemsLongerThanARowAlwaysBreakFirstAndEmptyItemsDoNothing) {
    at(2, 1);
    // The break comes even from column 1, where a new row offers no more room: row 2 stays blank,
    // then 80 characters fill row 3 and the last one goes to row 4.
    console.printText(std::string(81, 'c'));
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), std::string(80, 'c'));
    EXPECT_EQ(row(4), "c");
    at(7, 80);
    console.printText("");
    EXPECT_EQ(cursor(), (Position{7, 80}));
}

TEST_F(ConsoleTest, EndLineOnRow24ScrollsRowsOneTo24AndKeepsRow25) {
    fillRows();
    at(24, 7);
    console.endLine();
    for (int n = 1; n <= 23; ++n) EXPECT_EQ(row(n), "row " + std::to_string(n + 1));
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(row(25), "row 25");
    EXPECT_EQ(cursor(), (Position{24, 1}));
}

TEST_F(ConsoleTest, LineBreakOnRow25GoesTo24AndScrolls) {
    fillRows();
    // Row 25 lies outside the scrolling area. A break there does not go on to a row 26 but lands
    // on row 24, and rows 1 to 24 scroll as they do for a break on row 24.
    at(25, 3);
    console.endLine();
    EXPECT_EQ(row(1), "row 2");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(row(25), "row 25");
    EXPECT_EQ(cursor(), (Position{24, 1}));
}

TEST_F(ConsoleTest, WritingColumn80OfRow24Scrolls) {
    fillRows();
    at(24, 80);
    console.writeText("x");
    // The scroll follows the write, so the x is found one row up: 6 characters of "row 24", 73
    // blanks and the x make 80.
    EXPECT_EQ(row(23), "row 24" + std::string(73, ' ') + "x");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(cursor(), (Position{24, 1}));
}

TEST_F(ConsoleTest, ClearScreenBlanksAll25RowsAndHomesTheCursor) {
    fillRows();
    console.clearScreen();
    for (int n = 1; n <= screenRows; ++n) EXPECT_EQ(row(n), "");
    EXPECT_EQ(cursor(), (Position{1, 1}));
    // Shows that a line break after the clear counts from the top row and not from where the
    // cursor stood before it.
    console.endLine();
    EXPECT_EQ(cursor(), (Position{2, 1}));
}

TEST_F(ConsoleTest, EraseBackWalksAcrossRowsAndStopsAtTheTopLeft) {
    at(9, 79);
    console.writeText("ab");
    EXPECT_EQ(cursor(), (Position{10, 1}));
    console.eraseBack();
    EXPECT_EQ(row(9), std::string(78, ' ') + "a");
    EXPECT_EQ(cursor(), (Position{9, 80}));
    console.eraseBack();
    EXPECT_EQ(row(9), "");
    EXPECT_EQ(cursor(), (Position{9, 79}));

    at(1, 1);
    console.writeText("q");
    // With nothing further back to go to, eraseBack stays at the top left but still blanks the
    // cell under the cursor, so the q goes.
    at(1, 1);
    console.eraseBack();
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(cursor(), (Position{1, 1}));
}

// A host that logs each call: "key" or "none" from takeKey, "show[...]" with the rows a present
// showed (trimmed, the blank ones left out), "idle", "end". Keys typed ahead are there from the
// start; each idle lets one key typed during the wait arrive, or throws KeysExhausted.
class LoggingTerminal : public HeadlessTerminal {
public:
    LoggingTerminal(std::string_view typedAhead, std::string_view typedDuringWaits)
        : HeadlessTerminal(parseKeyScript(typedAhead)), later_(parseKeyScript(typedDuringWaits)) {}

    // The frame is logged and then passed on, because presentCount() and frame(), which the tests
    // read afterwards, come from the base class.
    void present(const ScreenBuffer& frame) override {
        std::string rows;
        for (int n = 1; n <= screenRows; ++n) {
            const std::string text = trimmedRow(frame, n);
            if (!text.empty()) rows += (rows.empty() ? "" : "|") + text;
        }
        log += "show[" + rows + "] ";
        HeadlessTerminal::present(frame);
    }
    std::optional<KeyPress> takeKey() override {
        const std::optional<KeyPress> key = HeadlessTerminal::takeKey();
        log += key ? "key " : "none ";
        return key;
    }
    void idle() override {
        log += "idle ";
        // Throwing once the keys run out is what ends a step that would otherwise wait for ever.
        // Until then one key is added per idle, so the next takeKey finds it.
        if (next_ == later_.size()) throw KeysExhausted{};
        addKeys({later_[next_++]});
    }
    void endProcess(int status) override {
        // Logged before the base class is called, as ending the process on a headless terminal
        // leaves by an exception.
        log += "end";
        HeadlessTerminal::endProcess(status);
    }

    std::string log;

private:
    std::vector<KeyPress> later_;
    std::size_t next_ = 0;
};

struct ShowCase {
    const char* name;
    std::string_view typedAhead;
    std::string_view typedDuringWaits;
    // A plain function pointer, so the lambdas in the table cannot capture and must do everything
    // through the console they are given.
    void (*steps)(Console&);
    std::string_view log;
};

// Found by GoogleTest through its name and signature; a failing case is then printed by name.
void PrintTo(const ShowCase& c, std::ostream* out) { *out << c.name; }

class ConsoleShows : public testing::TestWithParam<ShowCase> {};

TEST_P(ConsoleShows, TheScreenOnlyAtEachWaitAndAtTheEnd) {
    LoggingTerminal terminal(GetParam().typedAhead, GetParam().typedDuringWaits);
    Console console(terminal);
    // The keys running out is no failure here but a way for the steps to stop. It is marked in the
    // log so that a case has to expect it.
    if (runHeadless([&] { GetParam().steps(console); }).waitingForKey) terminal.log += "| exhausted";
    EXPECT_EQ(terminal.log, GetParam().log);
    if (terminal.presentCount() > 0) {
        EXPECT_EQ(terminal.frame(), console.screen()) << "the last frame shown is not the screen";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Waits, ConsoleShows,
    testing::Values(
        ShowCase{"DrawingAloneShowsNothing", "", "",
                 [](Console& c) {
                     c.clearScreen();
                     c.moveCursor(3, 1, CheckSite::PromptMove);
                     c.printText("abc");
                     c.printNumber(2, CheckSite::PromptMove);
                     c.endLine();
                     c.writeText("d");
                     c.eraseBack();
                     c.setCursorVisible(true);
                 },
                 ""},
        ShowCase{"EachWaitShowsAllDrawnBeforeIt", "", "12",
                 [](Console& c) {
                     // readKey first tries to take a key, and shows the screen and idles when
                     // there is none, then tries again. The third read shows abc once more
                     // although nothing was drawn since, and its idle finds no key left.
                     c.writeText("a");
                     c.writeText("b");
                     c.readKey();
                     c.writeText("c");
                     c.readKey();
                     c.readKey();
                 },
                 "none show[ab] idle key none show[abc] idle key none show[abc] idle | exhausted"},
        ShowCase{"KeysTypedAheadAreTakenWithoutShowing", "12", "",
                 [](Console& c) {
                     // Both keys are already there, so neither read presents and a and b first
                     // appear in the frame that endProgram shows.
                     c.writeText("a");
                     c.readKey();
                     c.writeText("b");
                     c.readKey();
                     c.writeText("c");
                     c.endProgram();
                 },
                 "key key show[abc] end"},
        ShowCase{"PollKeyShowsBeforeItIdles", "", "y",
                 [](Console& c) {
                     // One poll makes a single attempt: it finds nothing, shows q, idles and
                     // returns "" although the y arrived during that idle. The loop then writes r,
                     // and the second poll takes the y without showing, which is why qr first
                     // appears at the end.
                     c.writeText("q");
                     while (c.pollKey().empty()) c.writeText("r");
                     c.endProgram();
                 },
                 "none show[q] idle key show[qr] end"},
        ShowCase{"TheFinalClearIsShownAtTheEnd", "", "",
                 [](Console& c) {
                     c.writeText("gone");
                     c.clearScreen();
                     c.endProgram();
                 },
                 "show[] end"},
        ShowCase{"TheFailureReportIsShownAtTheEnd", "", "",
                 [](Console& c) {
                     // The steps never call endProgram: the infinite number makes printNumber
                     // report an overflow, and the report is written below the x, shown, and ends
                     // the run.
                     c.writeText("x");
                     c.printNumber(std::numeric_limits<Extended>::infinity(), CheckSite::PepEntry);
                 },
                 "show[x|Error 6  at pgm-ctr: 120] end"}),
    caseName<ShowCase>);

TEST(ConsoleKeys, PollKeyGivesOneOrTwoCharacterTextsInTypedOrder) {
    HeadlessTerminal terminal(parseKeyScript("y<f1><left><ret>N"));
    Console console(terminal);
    EXPECT_EQ(console.pollKey(), "y");
    // Keys without a character come as two: a zero, then the key's code. The string is built from
    // a list of characters because a literal would end at the zero.
    EXPECT_EQ(console.pollKey(), (std::string{'\0', char{59}}));
    EXPECT_EQ(console.pollKey(), (std::string{'\0', char{75}}));
    EXPECT_EQ(console.pollKey(), "\r");
    EXPECT_EQ(console.readKey(), (KeyPress{'N', 0}));
    EXPECT_THROW(console.pollKey(), KeysExhausted);   // nothing typed: "" after idling
}

TEST(ConsoleKeys, PollKeyReturnsEmptyWhenTheHostHasNothingYet) {
    struct SlowHost : HeadlessTerminal {
        int idles = 0;
        // Idles without adding a key or throwing, unlike the headless terminal, so that pollKey
        // has to return by itself after one idle.
        void idle() override { ++idles; }
    } host;
    Console console(host);
    EXPECT_EQ(console.pollKey(), "");
    EXPECT_EQ(host.idles, 1);
}

TEST(ConsoleEnd, EndProgramKeepsTheScreenAndExitsWithZero) {
    HeadlessTerminal terminal;
    Console console(terminal);
    console.moveCursor(3, 4, CheckSite::PromptMove);
    console.writeText("kept");
    const RunStop stop = runHeadless([&] { console.endProgram(); });
    EXPECT_TRUE(stop.ended) << "endProgram returned";
    EXPECT_EQ(stop.exitStatus, 0);
    EXPECT_EQ(trimmedRow(terminal.frame(), 3), "   kept");
}

struct OffScreen {
    int row;
    int column;
};

TEST(ConsoleMoveCursor, AcceptsRow25AndReportsCode5OffTheScreen) {
    {
        HeadlessTerminal terminal;
        Console console(terminal);
        console.moveCursor(25, 1, CheckSite::PromptMove);
        console.moveCursor(1, 80, CheckSite::PromptMove);
        EXPECT_EQ(console.screen().cursor(), (Position{1, 80}));
    }
    for (const OffScreen off : {OffScreen{26, 1}, OffScreen{0, 5}, OffScreen{5, 0}, OffScreen{5, 81}}) {
        SCOPED_TRACE(testing::Message() << off.row << "," << off.column);
        // The failure ends the run, so each position gets a fresh terminal and console.
        HeadlessTerminal terminal;
        Console console(terminal);
        console.moveCursor(3, 40, CheckSite::PromptMove);
        EXPECT_THROW(console.moveCursor(off.row, off.column, CheckSite::QuestionMove), ProcessEnded);
        EXPECT_EQ(trimmedRow(terminal.frame(), 4), "Error 5  at pgm-ctr: 101");
        // The refused move leaves the cursor on row 3, so the report starts on row 4. Its 24
        // visible characters would end at column 25; column 26 shows that a blank follows the
        // number, which trimmedRow drops.
        EXPECT_EQ(terminal.frame().cursor(), (Position{4, 26}));
    }
}

struct ReportedElsewhere {
    CheckSite site;
};
class ReporterOutside final : public FailureReporter {
public:
    // Must not return, so it throws, and the exception carries the site out to the test.
    [[noreturn]] void reportRunFailure(FailureCode, CheckSite site) override {
        throw ReportedElsewhere{site};
    }
};

TEST(ConsoleFailures, GoToTheConsoleWhileItLivesAndBackToTheReporterBoundBefore) {
    ReporterOutside outside;
    // Bound before the console exists, so that the console takes over from this reporter and has
    // it to hand back to when the inner block ends.
    const ReporterBinding binding(outside);
    {
        HeadlessTerminal terminal;
        Console console(terminal);
        EXPECT_THROW(reportRunFailure(FailureCode::Overflow, CheckSite::PepEntry), ProcessEnded);
        EXPECT_EQ(trimmedRow(terminal.frame(), 2), "Error 6  at pgm-ctr: 120");
    }
    // Caught by hand and not with EXPECT_THROW, because the site inside the exception is checked
    // as well.
    try {
        reportRunFailure(FailureCode::Overflow, CheckSite::FrequencyEntry);
        ADD_FAILURE() << "the report returned";
    } catch (const ReportedElsewhere& reported) {
        EXPECT_EQ(reported.site, CheckSite::FrequencyEntry);
    }
}

}  // namespace
}  // namespace rhombic
