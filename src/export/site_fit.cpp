// The lengths are the stored Singles' shortest texts.
#include "export/site_fit.hpp"

#include "export/real_text.hpp"

namespace rhombic {

// Words the one limit the search outcome names, width or length; the design's figure and the
// site's limit both come from the sheet already converted to the unit, so they compare directly.
std::string misfitText(const DesignResult& design, DistanceUnit unit) {
    const Worksheet& sheet = designIn(design, unit).sheet;
    const std::string in = " " + std::string(unitWord(unit));
    if (design.outcome == SearchOutcome::TooWide) {
        return "too wide, " + shortestText(sheet.antennaWidthM) + in + " where the site allows " +
               shortestText(sheet.maxWidthM) + in;
    }
    if (design.outcome == SearchOutcome::TooLong) {
        return "too long, " + shortestText(sheet.antennaLengthM) + in + " where the site allows " +
               shortestText(sheet.maxLengthM) + in;
    }
    // Every outcome but the two above ends here, an outside-range one included.
    return {};
}

}  // namespace rhombic
