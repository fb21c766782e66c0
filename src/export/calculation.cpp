// The calculations on fresh Worksheets, as the antenna and termination screens run them.
#include "export/calculation.hpp"

#include "design/rhombus_geometry.hpp"

namespace rhombic {

DesignResult calculateDesign(Single frequencyMHz, Single maxWidthM, Single maxLengthM) {
    // Fitted only fills the field until the search returns its own outcome.
    DesignResult result{Worksheet{}, SearchOutcome::Fitted};
    result.sheet.frequencyMHz = frequencyMHz;
    result.sheet.maxWidthM = maxWidthM;
    result.sheet.maxLengthM = maxLengthM;
    // The search takes its inputs from the sheet, so all three must be stored before this call.
    result.outcome = searchQuarterWaves(result.sheet);
    return result;
}

DesignResult calculateGivenRhombus(Single frequencyMHz, Single sideM, Single legAngleDeg) {
    // The false marks the result as not searched; Fitted then stands as the outcome, since nothing
    // below changes it.
    DesignResult result{Worksheet{}, SearchOutcome::Fitted, false};
    Worksheet& sheet = result.sheet;
    sheet.frequencyMHz = frequencyMHz;
    sheet.sideLengthM = sideM;
    sheet.legAngleDeg = legAngleDeg;
    // Must come before the division below, which needs quarterWaveM: a 100 m side over a 5 m
    // quarter wave gives 20.
    computeQuarterWave(sheet);
    sheet.quarterWaves = storeSingle(widen(sheet.sideLengthM) / widen(sheet.quarterWaveM),
                                     CheckSite::GivenQuarterWaves);
    computeRhombusExtent(sheet);
    return result;
}

TerminationResult calculateTermination(Single pepWatts, Single resistorWatts) {
    TerminationResult result{Worksheet{}, NetworkOutcome::Network};
    result.sheet.pepWatts = pepWatts;
    result.sheet.resistorWatts = resistorWatts;
    result.outcome = computeNetwork(result.sheet);
    return result;
}

// Stores under a CheckSite of its own, so a failure here can be told from one in the calculation
// before.
Single legWireM(const Worksheet& sheet) {
    return storeSingle(legWire(sheet), CheckSite::RecordLegWire);
}

}  // namespace rhombic
