// The results screen below the head: message block and eight result lines, rows by endLine.
#include "design/results_screen.hpp"

#include <array>
#include <string_view>

#include "design/rhombus_geometry.hpp"
#include "design/texts.hpp"

namespace rhombic {
namespace {

struct ResultLine {
    std::string_view label;
    Extended value;          // shown as roundTo2 of it, never stored
    std::string_view unit;   // empty: none
    CheckSite site;
};

std::string_view messageOf(SearchOutcome outcome) {
    switch (outcome) {
    case SearchOutcome::OutsideRange: return outsideRangeMessage;
    case SearchOutcome::TooWide: return tooWideMessage;
    case SearchOutcome::TooLong: return tooLongMessage;
    case SearchOutcome::Fitted: break;
    }
    return {};
}

}  // namespace

void showResults(Console& console, const Worksheet& sheet, SearchOutcome outcome) {
    // The message block: row 3 holds the message, or stays empty for Fitted
    console.endLine();
    if (outcome != SearchOutcome::Fitted) console.printText(messageOf(outcome));
    console.endLine();
    // row 5 stays empty, whatever the outcome
    console.endLine();
    // The eight result lines
    const std::array<ResultLine, 8> lines{{
        {quarterWavesLabel, widen(sheet.quarterWaves), {}, CheckSite::ShowQuarterWaves},
        {legWireLabel, legWire(sheet), metresUnit, CheckSite::ShowLegWire},
        {sideWireLabel, widen(sheet.sideLengthM), metresUnit, CheckSite::ShowSideWire},
        {legAngleLabel, widen(sheet.legAngleDeg), degreesUnit, CheckSite::ShowLegAngle},
        {gainUnterminatedLabel, widen(sheet.gainUnterminatedDb), {},
         CheckSite::ShowGainUnterminated},
        {gainTerminatedLabel, widen(sheet.gainTerminatedDb), {}, CheckSite::ShowGainTerminated},
        {widthLabel, widen(sheet.antennaWidthM), metresUnit, CheckSite::ShowWidth},
        {lengthLabel, widen(sheet.antennaLengthM), metresUnit, CheckSite::ShowLength},
    }};
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const ResultLine& line = lines[at];
        console.printText(line.label);
        console.printNumber(roundTo2(line.value), line.site);
        if (!line.unit.empty()) console.printText(line.unit);
        console.endLine();
        if (at + 1 < lines.size()) console.endLine();   // an empty row between two lines
    }
}

}  // namespace rhombic
