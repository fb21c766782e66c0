// The geometry of the rhombus and the search over its side length. Writes no screen.
#include "design/quarter_wave_search.hpp"

#include "extended/extended_trig.hpp"
#include "numbers/run_failure.hpp"
#include "design/design_table.hpp"

namespace rhombic {
namespace {

constexpr double piApprox = 3.14159;  // the double itself, not pi

constexpr Single smallestQuarterWaves = 9.0f;
constexpr Single largestQuarterWaves = 55.0f;

}  // namespace

void computeDesign(Worksheet& sheet) {
    sheet.sideLengthM = storeSingle(widen(sheet.quarterWaveM) * widen(sheet.quarterWaves),
                                    CheckSite::SideLength);
    if (const std::optional<DesignRow> row = findDesignRow(sheet.quarterWaves)) {
        sheet.legAngleDeg = row->legAngleDeg;
        sheet.gainUnterminatedDb = row->gainUnterminatedDb;
        sheet.gainTerminatedDb = row->gainTerminatedDb;
    }
    computeRhombusExtent(sheet);
}

void computeQuarterWave(Worksheet& sheet) {
    sheet.quarterWaveM =
        storeSingle((300 / widen(sheet.frequencyMHz)) / 4, CheckSite::QuarterWave);
}

void computeRhombusExtent(Worksheet& sheet) {
    // Pi taken as 3.14159: every half angle comes out a little small, on purpose.
    const Extended halfAngleRad =
        (Extended::fromDouble(piApprox) * (widen(sheet.legAngleDeg) / 2)) / 180;
    sheet.antennaWidthM =
        storeSingle((widen(sheet.sideLengthM) * 2) * sin(halfAngleRad), CheckSite::AntennaWidth);
    sheet.antennaLengthM =
        storeSingle((widen(sheet.sideLengthM) * 2) * cos(halfAngleRad), CheckSite::AntennaLength);
}

SearchRun runQuarterWaveSearch(Worksheet& sheet) {
    // Start at 9 quarter waves; the quarter wavelength is computed once per search.
    sheet.quarterWaves = storeSingle(widen(smallestQuarterWaves), CheckSite::QuarterWavesStart);
    computeQuarterWave(sheet);
    int passes = 0;
    for (;;) {
        // One pass at the current count.
        ++passes;
        computeDesign(sheet);
        // Then the decision, each test on the values as they stand. Every "less than" is
        // strict: a width equal to the maximum width fits, and so does an equal length.
        // capped by the pass before: this pass has recomputed 55, and 57 was never compared
        if (sheet.searchFlag == SearchFlag::UpperBound) {
            return {SearchOutcome::OutsideRange, passes};
        }
        // past 55: back to 55, and one more pass to show it
        if (sheet.quarterWaves > largestQuarterWaves) {
            sheet.searchFlag = SearchFlag::UpperBound;
            sheet.quarterWaves =
                storeSingle(widen(largestQuarterWaves), CheckSite::QuarterWavesCap);
        }
        if (sheet.searchFlag == SearchFlag::UpperBound) continue;
        // already too big at 9: too wide wins over too long
        if (sheet.maxWidthM < sheet.antennaWidthM && sheet.quarterWaves == smallestQuarterWaves) {
            return {SearchOutcome::TooWide, passes};
        }
        if (sheet.maxLengthM < sheet.antennaLengthM &&
            sheet.quarterWaves == smallestQuarterWaves) {
            return {SearchOutcome::TooLong, passes};
        }
        // wider or longer than the site allows: over
        if (sheet.maxWidthM < sheet.antennaWidthM) sheet.searchFlag = SearchFlag::Over;
        if (sheet.maxLengthM < sheet.antennaLengthM) sheet.searchFlag = SearchFlag::Over;
        // still fits: two quarter waves more
        if (sheet.searchFlag == SearchFlag::Growing) {
            sheet.quarterWaves =
                storeSingle(widen(sheet.quarterWaves) + 2, CheckSite::QuarterWavesUp);
            continue;
        }
        // over: back to the count before, whose pass recomputes what fitted
        if (sheet.searchFlag == SearchFlag::Over) {
            sheet.searchFlag = SearchFlag::SteppedBack;
            sheet.quarterWaves =
                storeSingle(widen(sheet.quarterWaves) - 2, CheckSite::QuarterWavesDown);
            continue;
        }
        // the count stepped back to fits: that is the design, and the flag is cleared
        if (sheet.searchFlag == SearchFlag::SteppedBack) sheet.searchFlag = SearchFlag::Growing;
        return {SearchOutcome::Fitted, passes};
    }
}

SearchOutcome searchQuarterWaves(Worksheet& sheet) { return runQuarterWaveSearch(sheet).outcome; }

}  // namespace rhombic
