// The termination screen: entries, the resistor network, its result lines or the too-few
// screen, and the continue question. Every restart is a step of one loop.
#include "termination/termination.hpp"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <variant>

#include "termination/texts.hpp"

namespace rhombic {
namespace {

constexpr Single minimumResistorCount = 8.0f;
constexpr Extended powerDivisor = 2;
constexpr Extended stringCount = 4;      // series strings, side by side in parallel
constexpr Extended stringOhms = 3200;    // each string adds up to this

constexpr int resultColumn = 8;
constexpr int firstResultRow = 15;
constexpr int continueRow = 22;
constexpr int continueColumn = 20;

// The row of the last character written. Precondition: an item was just written; one that
// ended in column 80 has already wrapped the cursor to column 1 of the next row.
int lastWrittenRow(const Console& console) {
    const Position at = console.screen().cursor();
    return at.column == 1 ? at.row - 1 : at.row;
}

// Long numbers. Each result line starts in column 8 of its own row (15, 16, 17) or, if the
// line before it ran onto that row, of the row below the one where that line ended; the
// continue question stands likewise at row 22 or below the last result line. So nothing is
// written over, and lines whose numbers fit keep rows 15, 16 and 17.
//   1000 W, 30 W: " 4.166666507720947 " moves "resistors and put them" to row 17, so the
//   third line starts at row 18 and the question stays at row 22.
int nextLineRow(int nominalRow, int previousEndRow) {
    return std::max(nominalRow, previousEndRow + 1);
}

// Below the entries, from where the watt-limit entry left the cursor: normally the message
// on row 12 and the key prompt on row 15. Returns after any key.
void showTooFew(Console& console) {
    showTooFewMessage(console);
    console.endLine();
    console.endLine();
    console.printText(hitAnyKeyText);
    console.endLine();
    waitAnyKey(console);
}

// A number of a result line, with the site of its check.
struct ShownNumber {
    Extended value;
    CheckSite site;
};
using LineItem = std::variant<std::string_view, ShownNumber>;

// Writes `items` in order from column 8 of `row` and ends the line; gives the row on which
// the line ended.
int showResultLine(Console& console, int row, CheckSite moveSite,
                   std::initializer_list<LineItem> items) {
    console.moveCursor(row, resultColumn, moveSite);
    for (const LineItem& item : items) {
        if (const auto* text = std::get_if<std::string_view>(&item)) {
            console.printText(*text);
        } else {
            const ShownNumber& number = std::get<ShownNumber>(item);
            console.printNumber(number.value, number.site);
        }
    }
    const int endRow = lastWrittenRow(console);
    console.endLine();
    return endRow;
}

}  // namespace

Single terminationWatts(Single pepWatts) {
    return storeSingle(widen(pepWatts) / powerDivisor, CheckSite::TerminationWatts);
}

NetworkOutcome computeNetwork(Worksheet& sheet) {
    // The counts are not rounded to whole resistors: 1000 W, 10 W gives 12.5 a string
    sheet.resistorCount =
        storeSingle((widen(sheet.pepWatts) / powerDivisor) / widen(sheet.resistorWatts),
                    CheckSite::ResistorCount);
    sheet.resistorsPerString =
        storeSingle(widen(sheet.resistorCount) / stringCount, CheckSite::ResistorsPerString);
    // Exactly 8 goes on; the test comes first, so nothing below divides by 0
    if (sheet.resistorCount < minimumResistorCount) {   // too few resistors?
        return NetworkOutcome::TooFew;
    }
    // The resistor value and the total; the total comes out as 800 for every pair that gets here
    sheet.resistorOhms =
        storeSingle(stringOhms / widen(sheet.resistorsPerString), CheckSite::ResistorOhms);
    sheet.totalOhms = storeSingle(
        ((widen(sheet.resistorsPerString) * widen(sheet.resistorOhms)) / 2) / 2,
        CheckSite::TotalOhms);
    sheet.totalOhms =
        storeSingle(roundTo2(widen(sheet.totalOhms)), CheckSite::TotalOhmsRounded);
    return NetworkOutcome::Network;
}

int showNetwork(Console& console, const Worksheet& sheet) {
    int endRow = showResultLine(
        console, firstResultRow, CheckSite::FirstResultMove,
        {useText, ShownNumber{widen(sheet.resistorCount), CheckSite::ShowResistorCount},
         resistorsOfText,
         // shown rounded; resistorOhms itself keeps the unrounded quotient
         ShownNumber{roundTo2(widen(sheet.resistorOhms)), CheckSite::ShowResistorOhms},
         ohmText});
    endRow = showResultLine(
        console, nextLineRow(firstResultRow + 1, endRow), CheckSite::SecondResultMove,
        {seriesText,
         ShownNumber{widen(sheet.resistorsPerString), CheckSite::ShowResistorsPerString},
         putThemText});
    return showResultLine(
        console, nextLineRow(firstResultRow + 2, endRow), CheckSite::ThirdResultMove,
        {parallelText, ShownNumber{widen(sheet.totalOhms), CheckSite::ShowTotalOhms},
         ohmText});
}

void showTooFewMessage(Console& console) {
    console.endLine();
    console.printText(tooFewText);
    console.endLine();
}

KeyAnswer runTermination(Console& console, Worksheet& sheet) {
    // A refused entry and the too-few screen start the screen over; nothing is reset.
    for (;;) {
        // The head and the two entries.
        showScreenHead(console);
        const PromptValue pep = askPositive(console, 8, 10, pepPrompt, CheckSite::PepEntry);
        sheet.pepWatts = pep.value;
        if (!pep.accepted) continue;
        const PromptValue limit =
            askPositive(console, 10, 10, resistorWattsPrompt, CheckSite::ResistorWattsEntry);
        sheet.resistorWatts = limit.value;
        if (!limit.accepted) continue;
        // The network, or the too-few screen and a new start.
        if (computeNetwork(sheet) == NetworkOutcome::TooFew) {
            showTooFew(console);
            continue;
        }
        // The three result lines, and the continue question below them.
        const int endRow = showNetwork(console, sheet);
        return askYesNo(console, nextLineRow(continueRow, endRow), continueColumn,
                        continueQuestion);
    }
}

}  // namespace rhombic
