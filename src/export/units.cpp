// The two conversions, each with one rounding in Extended (the products are exact) and one
// store.
#include "export/units.hpp"

namespace rhombic {
namespace {

// Holds the foot as a ratio of whole numbers, applied one way by feetToMetres and the other way by
// metresToFeet, which designIn uses on a copy of a design.
constexpr int feetNumerator = 381;     // 0.3048 = 381 / 1250
constexpr int feetDenominator = 1250;

}  // namespace

std::string_view unitWord(DistanceUnit unit) { return unit == DistanceUnit::Feet ? "ft" : "m"; }

Single feetToMetres(Single feet) {
    // Multiplied first: 100 ft gives 38100 / 1250 = 30.48 m.
    return storeSingle((widen(feet) * feetNumerator) / feetDenominator, CheckSite::FeetToMetres);
}

Single metresToFeet(Single metres) {
    return storeSingle((widen(metres) * feetDenominator) / feetNumerator, CheckSite::MetresToFeet);
}

DesignResult designIn(const DesignResult& design, DistanceUnit unit) {
    if (unit == DistanceUnit::Metres) return design;
    DesignResult shown = design;
    Worksheet& sheet = shown.sheet;
    // These fields hold feet afterwards, though their names still end in M.
    for (Single* length : {&sheet.maxWidthM, &sheet.maxLengthM, &sheet.quarterWaveM,
                           &sheet.sideLengthM, &sheet.antennaWidthM, &sheet.antennaLengthM}) {
        *length = metresToFeet(*length);
    }
    return shown;
}

}  // namespace rhombic
