// The site's sources on any text: a site or a fault of one line, never both or neither; the
// corners of a site are finite; an outline without a fault holds each of its corners and
// each of its edges (for a site of any field's size), and a rhombus placed on it fits where the search says it does.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.hpp"
#include "site/placement.hpp"
#include "site/site_outline.hpp"
#include "site/site_source.hpp"

namespace rhombic {
namespace {

constexpr std::size_t cornersTried = 40;   // past this the checks cost too much a run
constexpr double farthestM = 1e7;          // a site within 10 000 km of its corner

void checkRead(const SiteRead& read) {
    fuzzCheck(read.site.has_value() != !read.fault.empty(), "a site or a fault, not both");
    fuzzCheck(read.fault.find('\n') == std::string::npos, "a fault of one line", read.fault);
    if (!read.site || read.site->corners.size() > cornersTried) return;
    for (const PlanPoint corner : read.site->corners) {
        fuzzCheck(std::isfinite(corner.x) && std::isfinite(corner.y), "finite corners");
        if (std::fabs(corner.x) > farthestM || std::fabs(corner.y) > farthestM) return;
    }
    if (outlineFault(read.site->corners)) return;
    const SiteOutline outline(read.site->corners);
    const std::vector<PlanPoint>& corners = outline.corners();
    for (std::size_t at = 0; at < corners.size(); ++at) {
        const PlanPoint from = corners[at];
        const PlanPoint to = corners[(at + 1) % corners.size()];
        fuzzCheck(outline.holds(from), "the outline holds its corner");
        fuzzCheck(outline.holdsSegment(from, to), "the outline holds its edge");
    }
    const PlanPoint low = outline.lowest();
    const PlanPoint high = outline.highest();
    const double measure = std::fmin(high.x - low.x, high.y - low.y);
    if (!(measure > 0) || !std::isfinite(measure)) return;
    const RhombusSize size{measure / 8, measure / 16};
    if (const std::optional<Placement> placement = findPlacement(outline, size, {30, 0}, 0)) {
        fuzzCheck(placementFits(outline, 0, placedCorners(size, *placement)),
                  "a placement found fits");
    }
}

}  // namespace
}  // namespace rhombic

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    rhombic::checkRead(rhombic::readCsvSite(text));
    rhombic::checkRead(rhombic::readGeoJsonSite(text));
    return 0;
}
