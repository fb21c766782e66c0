// renderDiff and Renderer against the VT replay: the bytes give the next frame, and few of them.
#include "vt/renderer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/case_name.hpp"
#include "support/scripted_run.hpp"
#include "support/vt_replay.hpp"

namespace rhombic {
namespace {

// The cursor stays where the last character left it, and later edits build on that: 21 characters
// from column 5 leave it in column 26.
void writeAt(ScreenBuffer& frame, Position at, std::string_view text) {
    frame.setCursor(at);
    for (char character : text) frame.putCharacter(character);
}

// Rows 1 to 24 full of distinct text to column 70, row 25 blank; cursor hidden at (24, 71).
ScreenBuffer busyFrame() {
    ScreenBuffer frame;
    for (int row = 1; row <= scrollRows; ++row) {
        std::string text = "row " + std::to_string(row) + " ";
        // The letter depends on row and column, so neighbouring rows differ in each filled letter
        // column: at length 6, row 1 gets h and row 2 gets i. Rows that looked alike would let a
        // wrong scroll pass unnoticed.
        while (text.size() < 70)
            text += static_cast<char>('a' + (row + static_cast<int>(text.size())) % 26);
        writeAt(frame, Position{row, 1}, text);
    }
    return frame;
}

// A change of the frame, as the console makes them.
struct FramePair {
    std::string name;
    std::function<void(ScreenBuffer&)> before;   // from a blank frame to the shown one
    // Applied to a copy of the shown frame, so it starts from the cursor position and visibility
    // that before left behind.
    std::function<void(ScreenBuffer&)> change;   // from the shown frame to the next one
};

// Without this gtest would dump the struct's raw bytes in its messages.
void PrintTo(const FramePair& pair, std::ostream* out) { *out << pair.name; }

std::vector<FramePair> framePairs() {
    const auto typing = [](ScreenBuffer& frame) {
        writeAt(frame, Position{8, 5}, "Frequensy in MHz ? 14");
        frame.setCursorVisible(true);
    };
    return {
        {"EchoDigit", typing, [](ScreenBuffer& f) { f.putCharacter('2'); }},
        {"EraseBack", typing,
         [](ScreenBuffer& f) {
             // Writing the blank moves the cursor right again, hence the second step back.
             f.stepBack();
             f.putCharacter(' ');
             f.stepBack();
         }},
        {"EchoInColumn80",
         [](ScreenBuffer& f) {
             // Nine characters fill columns 70 to 78 and leave the cursor in 79, so of the two
             // digits echoed next the second lands in column 80.
             writeAt(f, Position{6, 70}, "123456789");
             f.setCursorVisible(true);
         },
         [](ScreenBuffer& f) {
             f.putCharacter('0');
             f.putCharacter('1');
         }},
        {"TextEndingInColumn80OnEveryKindOfRow", [](ScreenBuffer&) {},
         [](ScreenBuffer& f) {
             // All three texts end exactly in column 80: six characters from 75, ten from 71,
             // twenty from 61. There a terminal with autowrap and one without leave their cursors
             // in different states.
             writeAt(f, Position{1, 75}, "abcdef");
             writeAt(f, Position{23, 71}, "0123456789");
             writeAt(f, Position{25, 61}, std::string(20, 'z'));
         }},
        {"WriteInColumn80OfRow24Scrolls",
         [](ScreenBuffer& f) {
             f.setCursor(Position{24, 1});
         },
         [](ScreenBuffer& f) {
             // The 80 characters fill row 24 to its last column, so the text after them needs a
             // new row at the bottom of the scrolling part.
             writeAt(f, Position{24, 1}, std::string(80, 'w') + "next");
         }},
        {"ClearBusyScreen", [](ScreenBuffer& f) { f = busyFrame(); },
         [](ScreenBuffer& f) { f.clear(); }},
        {"ClearAndTitle", [](ScreenBuffer& f) { f = busyFrame(); },
         [](ScreenBuffer& f) {
             f.clear();
             writeAt(f, Position{1, 22}, "The RHOMBIC Calculation Program");
         }},
        {"ScrollOneRow", [](ScreenBuffer& f) { f = busyFrame(); },
         [](ScreenBuffer& f) {
             // busyFrame leaves the cursor in row 24, so this line break scrolls instead of just
             // moving down.
             f.lineBreak();
             writeAt(f, Position{24, 1}, "a new last row");
         }},
        {"ScrollThreeRowsKeepingRow25",
         [](ScreenBuffer& f) {
             f = busyFrame();
             writeAt(f, Position{25, 1}, "bottom");
         },
         [](ScreenBuffer& f) {
             // Writing in row 25 took the cursor there; it must be back in row 24 for the line
             // breaks to scroll rows 1 to 24.
             f.setCursor(Position{24, 1});
             f.lineBreak();
             f.lineBreak();
             f.lineBreak();
         }},
        {"LongRowBecomesShort",
         [](ScreenBuffer& f) {
             writeAt(f, Position{5, 1}, std::string(79, 'x'));
         },
         [](ScreenBuffer& f) {
             writeAt(f, Position{5, 1}, "short");
             // Blanks the old tail cell by cell, columns 6 to 79, as column 80 held no x.
             for (int c = 6; c <= 79; ++c) writeAt(f, Position{5, c}, " ");
         }},
        {"ShowCursorOnly",
         [](ScreenBuffer& f) {
             f.setCursor(Position{12, 30});
         },
         [](ScreenBuffer& f) { f.setCursorVisible(true); }},
        {"HideAndMoveCursor", typing,
         [](ScreenBuffer& f) {
             f.setCursorVisible(false);
             f.setCursor(Position{22, 1});
         }},
        {"CursorToRow25", [](ScreenBuffer&) {},
         [](ScreenBuffer& f) {
             writeAt(f, Position{25, 1}, "x");
         }},
        {"NonPrintableCellsDrawnAsQuestionMarks", [](ScreenBuffer&) {},
         [](ScreenBuffer& f) {
             // The cells hold a real clear-screen sequence, a DEL and a byte above ASCII. Sent
             // raw, the ESC would make the terminal clear itself instead of showing a character.
             writeAt(f, Position{3, 3}, "a\x1b[2Jb\x7f\xe9");
         }},
        {"Unchanged", typing, [](ScreenBuffer&) {}},
    };
}

// Rows, columns and autowrap: the exact screen size, a larger window, and one a row too short,
// with autowrap off and on for each.
const VtReplay::Window windows[] = {{25, 80, false}, {25, 80, true},  {30, 100, false},
                                    {30, 100, true}, {24, 80, false}, {24, 80, true}};

class RenderDiffPairs : public testing::TestWithParam<FramePair> {};

TEST_P(RenderDiffPairs, ReplayedOntoTheShownFrameGivesTheNextInEveryWindow) {
    ScreenBuffer shown;
    GetParam().before(shown);
    ScreenBuffer next = shown;
    GetParam().change(next);
    for (const VtReplay::Window& window : windows) {
        SCOPED_TRACE(std::to_string(window.rows) + "x" + std::to_string(window.columns) +
                     (window.autowrap ? " autowrap on" : " autowrap off"));
        // A 24-row window has no room for row 25, so the diff is told to cover the scrolling rows
        // alone.
        const int shownRows = window.rows == scrollRows ? scrollRows : screenRows;
        // The replay starts out showing the old frame, so the diff alone has to turn it into the
        // next one.
        VtReplay terminal(shown, window);
        terminal.apply(renderDiff(shown, next, shownRows));
        EXPECT_EQ(terminal.differenceFrom(next), "");
        // A diff may narrow the scroll region to rows 1 to 24; it has to give the whole screen
        // back before it ends, or later output would scroll within the region.
        EXPECT_TRUE(terminal.wholeScreenScrolls());
    }
}

INSTANTIATE_TEST_SUITE_P(ConsoleChanges, RenderDiffPairs, testing::ValuesIn(framePairs()),
                         caseName<FramePair>);

TEST(RenderDiff, RandomConsoleChangesReplayExactly) {
    std::mt19937 random(7);
    // Both ends are included: pick(1, 4) takes the remainder by 4, 0 to 3, and adds 1.
    const auto pick = [&](int low, int high) {
        return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
    };
    ScreenBuffer shown;
    for (int round = 0; round < 400; ++round) {
        ScreenBuffer next = shown;
        for (int edits = pick(1, 4); edits > 0; --edits) {
            // Values 0 to 3 take the special edits; the other six of the ten write text.
            switch (pick(0, 9)) {
                case 0:
                    next.clear();
                    break;
                case 1:
                    next.lineBreak();
                    break;
                case 2:
                    next.setCursorVisible(!next.cursorVisible());
                    break;
                case 3:
                    next.stepBack();
                    next.putCharacter(' ');
                    next.stepBack();
                    break;
                default: {
                    // Up to 90 characters from a random cell, more than a row holds, so texts also
                    // run past column 80 and past the last row.
                    next.setCursor(Position{pick(1, screenRows), pick(1, screenColumns)});
                    std::string text(static_cast<std::size_t>(pick(1, 90)), ' ');
                    for (char& c : text) c = static_cast<char>(pick(' ', '~'));
                    for (char c : text) next.putCharacter(c);
                }
            }
        }
        // Three of the six windows: exact size with autowrap, larger without, and 24 rows without.
        for (const VtReplay::Window& window : {windows[1], windows[2], windows[4]}) {
            const int shownRows = window.rows == scrollRows ? scrollRows : screenRows;
            VtReplay terminal(shown, window);
            terminal.apply(renderDiff(shown, next, shownRows));
            ASSERT_EQ(terminal.differenceFrom(next), "")
                << "round " << round << ", " << window.rows << " rows";
        }
        // The next round starts from this frame, so edits pile up into states that no single pair
        // above reaches. A mismatch stops the test at once through ASSERT.
        shown = next;
    }
}

struct ByteCost {
    std::string name;
    std::function<void(ScreenBuffer&)> before;
    std::function<void(ScreenBuffer&)> change;
    // The exact output expected, so another encoding of the same length fails too.
    std::string bytes;
};

TEST(RenderDiff, CostsTheFewestBytesForTheCommonChanges) {
    const auto typing = [](ScreenBuffer& f) {
        writeAt(f, Position{8, 5}, "PEP in Watt ? 1");
        f.setCursorVisible(true);
    };
    const ByteCost cases[] = {
        {"an echoed digit where the cursor stands", typing,
         [](ScreenBuffer& f) { f.putCharacter('0'); }, "0"},
        {"an unchanged frame", typing, [](ScreenBuffer&) {}, ""},
        {"a backspace at the end of the typed line", typing,
         [](ScreenBuffer& f) {
             f.stepBack();
             f.putCharacter(' ');
             f.stepBack();
         },
         "\b \b"},
        {"the cursor shown where it stands", [](ScreenBuffer&) {},
         [](ScreenBuffer& f) { f.setCursorVisible(true); }, "\x1b[?25h"},
        {"a move right over two unchanged cells", typing,
         [](ScreenBuffer& f) {
             // The typed text ends in column 19 with the cursor in 20. Two blanks rewritten take
             // two bytes, while the sequence ESC [ 2 C takes four.
             f.setCursor(Position{8, 22});
         },
         "  "},
        {"a move to another row", typing,
         [](ScreenBuffer& f) {
             f.setCursor(Position{10, 5});
         },
         "\x1b[10;5H"},
        {"a busy screen cleared", [](ScreenBuffer& f) { f = busyFrame(); },
         [](ScreenBuffer& f) { f.clear(); }, "\x1b[2J\x1b[H"},
        {"a row cut short",
         [](ScreenBuffer& f) {
             writeAt(f, Position{3, 1}, "abcdefghijklmnop");
         },
         [](ScreenBuffer& f) {
             // Columns 4 to 16 become blank and abc stays. The way back from column 17 is a CR and
             // abc again, four bytes against six for ESC [ 3;4 H; ESC [ K then erases the rest of
             // the row.
             writeAt(f, Position{3, 4}, std::string(13, ' '));
             f.setCursor(Position{3, 4});
         },
         "\rabc\x1b[K"},
    };
    for (const ByteCost& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenBuffer shown;
        c.before(shown);
        ScreenBuffer next = shown;
        c.change(next);
        EXPECT_EQ(renderDiff(shown, next), c.bytes);
    }
}

TEST(RenderDiff, ScrollsWithARegionWhenThatIsCheaperThanRewriting) {
    const ScreenBuffer shown = busyFrame();
    ScreenBuffer next = shown;
    next.lineBreak();
    writeAt(next, Position{24, 1}, "Maximum with in Meter ? ");
    const std::string bytes = renderDiff(shown, next);
    // rfind with position 0 tests for a prefix. The sequence limits scrolling to rows 1 to 24,
    // goes to row 24, scrolls by one LF and lifts the limit again.
    EXPECT_EQ(bytes.rfind("\x1b[1;24r\x1b[24H\n\x1b[r", 0), 0u) << testing::PrintToString(bytes);
    // The scroll prefix takes 16 bytes and the new text 24, which leaves at most 19 for moving the
    // cursor. Rewriting 24 rows of 70 characters would take well over a thousand.
    EXPECT_LT(bytes.size(), 60u);
}

TEST(Renderer, FirstFrameClearsTheWholeWindowAndDrawsFromTheTopLeft) {
    VtReplay terminal(VtReplay::Window{40, 120, true});
    terminal.apply(std::string(2000, '#'));   // leftovers of the shell, wrapping over many rows
    // The leftovers may have raised faults of their own; dropping them means that the renderer's
    // bytes alone are judged.
    terminal.clearFaults();
    ScreenBuffer frame;
    writeAt(frame, Position{1, 22}, "The RHOMBIC Calculation Program");
    Renderer renderer;
    const std::string bytes = renderer.render(frame);
    EXPECT_EQ(bytes.rfind("\x1b[2J", 0), 0u);
    terminal.apply(bytes);
    EXPECT_EQ(terminal.differenceFrom(frame), "");
}

TEST(Renderer, FollowsFramesAndStartsOverAfterForgetOrAnotherHeight) {
    ScreenBuffer frame;
    writeAt(frame, Position{5, 10}, "Do you want a terminated antenna? ");
    Renderer renderer;
    VtReplay terminal(VtReplay::Window{25, 80, false});
    terminal.apply(renderer.render(frame));
    frame.putCharacter('y');
    // The renderer keeps the frame it last rendered: one new character costs one byte, and the
    // same frame again costs none.
    EXPECT_EQ(renderer.render(frame), "y");
    EXPECT_EQ(renderer.render(frame), "");

    renderer.forget();
    const std::string redraw = renderer.render(frame);
    EXPECT_EQ(redraw.rfind("\x1b[2J", 0), 0u);
    terminal.apply(redraw);
    EXPECT_EQ(terminal.differenceFrom(frame), "");

    // Another height makes the kept frame useless, so the next render must draw in full; the
    // replay it is applied to starts blank.
    renderer.setShownRows(24);
    VtReplay shorter(VtReplay::Window{24, 80, false});
    writeAt(frame, Position{25, 1}, "not shown");   // row 25 has no room in 24 rows
    shorter.apply(renderer.render(frame));
    EXPECT_EQ(shorter.differenceFrom(frame), "");
    // The nine characters left the frame's cursor at (25, 10). With 24 rows it is held in the last
    // row and keeps its column.
    EXPECT_EQ(shorter.cursor(), (Position{24, 10}));
}

}   // namespace
}   // namespace rhombic
