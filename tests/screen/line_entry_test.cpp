// The numeric line entry on the screen: prompt, echo, editing keys, the line end.
#include "screen/line_entry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screen/headless_terminal.hpp"
#include "support/case_name.hpp"
#include "support/key_script.hpp"
#include "support/scripted_run.hpp"
#include "support/extended_values.hpp"

namespace rhombic {
namespace {

// The text is forty characters long. Put at column 10 it ends in column 49, so the question mark
// falls in column 50, the blank in 51 and typing starts in 52. A text of another length would
// shift every column named below.
constexpr std::string_view prompt40 = "What frequensy in MHz do you want to use";
const std::string promptRow = std::string(9, ' ') + std::string(prompt40) + "?";

// A prompt at (14, 10), answered by `script`; a script without Enter leaves it waiting.
struct EntryRun {
    // The outcome of one scripted prompt. The value starts at -1 because Enter alone reads as 0,
    // so a 0 can only have come from the prompt.
    ScreenBuffer frame;
    bool finished = false;
    Extended value = -1;
};

EntryRun enter(const std::vector<KeyPress>& keys) {
    HeadlessTerminal terminal(keys);
    Console console(terminal);
    EntryRun run;
    console.moveCursor(14, 10, CheckSite::PromptMove);
    // The flag is set only after promptNumber returns, so a script that runs out during the wait
    // leaves it false and the value at -1.
    runHeadless([&] {
        run.value = promptNumber(console, prompt40);
        run.finished = true;
    });
    run.frame = console.screen();
    // While the prompt still waits, the terminal must already show everything the console holds;
    // otherwise the user would be typing blind.
    if (!run.finished) {
        EXPECT_EQ(terminal.frame(), run.frame) << "the wait held a change back";
    }
    return run;
}

class LineEntry : public testing::Test {
protected:
    void type(const std::string& script) { type(parseKeyScript(script)); }
    // Each call builds a new terminal and console, so a second call starts from an empty line and
    // does not carry on the first.
    void type(const std::vector<KeyPress>& keys) {
        const EntryRun run = enter(keys);
        frame = run.frame;
        finished = run.finished;
        value = run.value;
    }
    std::string row(int n) const { return trimmedRow(frame, n); }
    Position cursor() const { return frame.cursor(); }

    ScreenBuffer frame;
    bool finished = false;
    Extended value = -1;
};

TEST_F(LineEntry, PromptQuestionMarkAndBlankThenTypingFromColumn52WithTheCursorShown) {
    type("");
    EXPECT_EQ(row(14), promptRow);
    EXPECT_EQ(frame.cell(14, 50).character, '?');
    EXPECT_EQ(cursor(), (Position{14, 52}));
    EXPECT_TRUE(frame.cursorVisible());
}

// The number is read from the front of the line: " MHz" stays on the screen but does not spoil the
// 12.5.
TEST_F(LineEntry, EnterEndsTheLineHidesTheCursorAndKeepsTheText) {
    type("12.5 MHz<ret>");
    ASSERT_TRUE(finished);
    EXPECT_EQ(value, 12.5_x);
    EXPECT_EQ(row(14), promptRow + " 12.5 MHz");
    EXPECT_EQ(cursor(), (Position{15, 1}));
    EXPECT_FALSE(frame.cursorVisible());
}

TEST_F(LineEntry, EnterAloneReadsZero) {
    type("<ret>");
    ASSERT_TRUE(finished);
    EXPECT_EQ(value, 0.0_x);
    EXPECT_EQ(cursor(), (Position{15, 1}));
}

struct EditCase {
    const char* name;
    std::string script;        // typed before Enter
    std::string shownAfter;    // row 14 after the script, behind the prompt's "? "
    // Column 52 plus the characters left: "125<bs>" leaves two, hence column 54.
    Position cursorAfter;
    Extended valueAfterEnter;
};

class LineEditing : public LineEntry, public testing::WithParamInterface<EditCase> {};

// Runs the script twice, first without Enter to see the line while it waits, then whole again with
// Enter to get the value.
TEST_P(LineEditing, LeavesTheLineAndTheCursorAsTyped) {
    const EditCase& edit = GetParam();
    type(edit.script);
    ASSERT_FALSE(finished);
    // The blank behind the question mark counts only when text follows it, since the trimmed row
    // drops it at the end.
    EXPECT_EQ(row(14), promptRow + (edit.shownAfter.empty() ? "" : " " + edit.shownAfter));
    EXPECT_EQ(cursor(), edit.cursorAfter);
    type(edit.script + "<ret>");
    ASSERT_TRUE(finished);
    EXPECT_EQ(value, edit.valueAfterEnter);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditing,
    testing::Values(
        EditCase{"EscClearsTheWholeLine", "123<esc>", "", {14, 52}, 0.0_x},
        EditCase{"EscOnAnEmptyLineDoesNothing", "<esc>", "", {14, 52}, 0.0_x},
        EditCase{"BackspaceRemovesTheLastCharacter", "125<bs>", "12", {14, 54}, 12.0_x},
        EditCase{"LeftArrowActsAsBackspace", "125<left>7", "127", {14, 55}, 127.0_x},
        EditCase{"BackspaceOnAnEmptyLineDoesNothing", "<bs><bs>4", "4", {14, 53}, 4.0_x},
        EditCase{"EscThenRetyping", "99<esc>5", "5", {14, 53}, 5.0_x},
        EditCase{"OtherKeysAreIgnored", "1<tab><c-c><right><up><down><home><end><ins><del><f1>2",
                 "12", {14, 54}, 12.0_x}),
    caseName<EditCase>);

// The final 3 stands right behind the blank, so the three codes before it neither took a column
// nor stopped the entry.
TEST_F(LineEntry, CodesAbove126AreIgnored) {
    type({KeyPress{127, 0}, KeyPress{200, 0}, KeyPress{255, 0}, KeyPress{'3', 0}});
    EXPECT_EQ(row(14), promptRow + " 3");
}

// The 7 and 254 x's fill the 255 places and the # is one too many. The echo takes 29 columns of
// row 14 and ends in row 17, so reading to row 19 would also catch a stray #. The prompt has no x,
// which keeps the count exact.
TEST_F(LineEntry, The256thCharacterIsDroppedUnseen) {
    type("7" + std::string(254, 'x') + "#<ret>");
    ASSERT_TRUE(finished);
    EXPECT_EQ(value, 7.0_x);
    std::string shown;
    for (int n = 14; n <= 19; ++n) shown += frame.rowText(n);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 'x'), 254);
    EXPECT_EQ(shown.find('#'), std::string::npos);
}

TEST_F(LineEntry, BackspaceRightAfterTheEchoWrappedClearsColumn80Above) {
    const std::string twentyNine(29, '1');   // columns 52 to 80
    type(twentyNine);
    EXPECT_EQ(cursor(), (Position{15, 1}));
    type(twentyNine + "<bs>");
    EXPECT_EQ(frame.cell(14, 80).character, ' ');
    EXPECT_EQ(frame.cell(14, 79).character, '1');
    EXPECT_EQ(cursor(), (Position{14, 80}));
}

// The 29th character has already moved the cursor to row 15, and Enter then moves it one row
// further.
TEST_F(LineEntry, AnEchoEndingInColumn80LeavesAnEmptyRowAfterEnter) {
    type(std::string(29, '2') + "<ret>");
    ASSERT_TRUE(finished);
    EXPECT_EQ(row(15), "");
    EXPECT_EQ(cursor(), (Position{16, 1}));
}

// Of the 31 characters 29 stand in row 14 and two in row 15, so Esc must clear both rows.
TEST_F(LineEntry, EscWalksBackAcrossTheRowBoundary) {
    type(std::string(31, '3') + "<esc>");
    EXPECT_EQ(row(14), promptRow);
    EXPECT_EQ(row(15), "");
    EXPECT_EQ(cursor(), (Position{14, 52}));
}

}  // namespace
}  // namespace rhombic
