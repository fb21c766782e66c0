// The calculations on fresh Worksheets, as the antenna and termination screens run them.
#include "export/calculation.hpp"

#include "design/rhombus_geometry.hpp"

namespace rhombic {

DesignResult calculateDesign(Single frequencyMHz, Single maxWidthM, Single maxLengthM) {
    DesignResult result{Worksheet{}, SearchOutcome::Fitted};
    result.sheet.frequencyMHz = frequencyMHz;
    result.sheet.maxWidthM = maxWidthM;
    result.sheet.maxLengthM = maxLengthM;
    result.outcome = searchQuarterWaves(result.sheet);
    return result;
}

DesignResult calculateRhombus(Single frequencyMHz, Single maxWidthM, Single maxLengthM,
                              Single sideM, Single legAngleDeg) {
    DesignResult result{Worksheet{}, SearchOutcome::Fitted};
    Worksheet& sheet = result.sheet;
    sheet.frequencyMHz = frequencyMHz;
    sheet.maxWidthM = maxWidthM;
    sheet.maxLengthM = maxLengthM;
    sheet.sideLengthM = sideM;
    sheet.legAngleDeg = legAngleDeg;
    sheet.quarterWaveM = storeSingle((300 / widen(frequencyMHz)) / 4, CheckSite::GivenQuarterWave);
    sheet.quarterWaves =
        storeSingle(widen(sideM) / widen(sheet.quarterWaveM), CheckSite::GivenQuarterWaves);
    computeRhombusShape(sheet);
    // an equal width or length fits, as in the search
    if (sheet.maxWidthM < sheet.antennaWidthM) {
        result.outcome = SearchOutcome::TooWide;
    } else if (sheet.maxLengthM < sheet.antennaLengthM) {
        result.outcome = SearchOutcome::TooLong;
    }
    return result;
}

TerminationResult calculateTermination(Single pepWatts, Single resistorWatts) {
    TerminationResult result{Worksheet{}, NetworkOutcome::Network};
    result.sheet.pepWatts = pepWatts;
    result.sheet.resistorWatts = resistorWatts;
    result.outcome = computeNetwork(result.sheet);
    return result;
}

Single legWireM(const Worksheet& sheet) {
    return storeSingle(legWire(sheet), CheckSite::RecordLegWire);
}

}  // namespace rhombic
