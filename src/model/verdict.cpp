// The verdict sentence, written once for every front end.
#include "model/verdict.hpp"

#include <cmath>

#include "export/real_text.hpp"

namespace rhombic {
namespace {

// `value` to `decimals`, a rounded-away minus dropped ("-0.0" is "0.0"), the minus as
// `symbols` writes it.
std::string signedNumber(double value, int decimals, VerdictSymbols symbols) {
    std::string text = fixedText(value, decimals);
    if (text.front() != '-') return text;
    if (text.find_first_not_of("-0.") == std::string::npos) return text.substr(1);
    return (symbols == VerdictSymbols::Typographic ? "\u2212" : "-") + text.substr(1);
}

std::string degrees(double value, VerdictSymbols symbols) {
    return signedNumber(value, 0, symbols) +
           (symbols == VerdictSymbols::Typographic ? "\u00b0" : " degrees");
}

}  // namespace

Verdict modelVerdict(const ModelFigures& figures, VerdictSymbols symbols) {
    const std::string axis = signedNumber(figures.axisAtPeakElevationDbi, 1, symbols) + " dBi";
    if (figures.split) {
        return {"This design splits its beam " +
                    degrees(std::fabs(figures.peak.direction.azimuthDeg), symbols) +
                    " either side of the axis: " + axis + " straight ahead.",
                true};
    }
    return {"On the axis, " + axis + " at " +
                degrees(figures.peak.direction.elevationDeg, symbols) + ".",
            false};
}

}  // namespace rhombic
