// The plan drawing: page layout, the rhombus, its labels and the scale bar.
//
// Positions on the page are worked out in double from the stored Single results: a
// drawing lies outside the calculator's own arithmetic. The labels' numbers are the
// results screen's own texts.
#include "export/plan_drawing.hpp"

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "design/rhombus_geometry.hpp"
#include "export/real_text.hpp"
#include "export/records.hpp"
#include "export/plan_parts.hpp"
#include "export/svg_element.hpp"

namespace rhombic {
namespace {

// The page, in pixels: the rhombus fills the box around (centreX, centreY) as far as its
// longer measure allows, leaving margins for the labels.
constexpr double pageWidth = 1040;
constexpr double pageHeight = 600;
constexpr double centreX = 520;
constexpr double centreY = 280;
constexpr double boxWidth = 600;
constexpr double boxHeight = 360;
constexpr double scaleBarY = 540;
constexpr double angleArcRadius = 36;

std::string shownValue(Extended value) { return resultText(value); }
std::string shownValue(Single value) { return resultText(widen(value)); }

// Where the page shows a corner: the plan's centre at (centreX, centreY), y down the page.
// The corners lie on the axes, so each spot is worked out along its own axis alone.
struct PageCorners {
    Spot feed;
    Spot far;
    Spot up;
    Spot down;
};

PageCorners pageCorners(const RhombusCorners& corners, double scale) {
    return {{centreX + corners.feed.x * scale, centreY},
            {centreX + corners.far.x * scale, centreY},
            {centreX, centreY - corners.up.y * scale},
            {centreX, centreY - corners.down.y * scale}};
}

// The two diagonals, dashed, the rhombus over them, and the leg angle as an arc between the
// two sides at the feed.
std::string rhombusShape(const PageCorners& at) {
    const Spot arcFrom = toward(at.feed, at.up, angleArcRadius);
    const Spot arcTo = toward(at.feed, at.down, angleArcRadius);
    const std::string radius = pagePx(angleArcRadius) + " " + pagePx(angleArcRadius);
    return line(at.feed, at.far, {{"stroke", "grey"}, {"stroke-dasharray", "6 4"}}) +
           line(at.up, at.down, {{"stroke", "grey"}, {"stroke-dasharray", "6 4"}}) +
           SvgElement("polygon")
               .set("points", pointText(at.feed) + " " + pointText(at.up) + " " +
                                  pointText(at.far) + " " + pointText(at.down))
               .set("fill", "none").set("stroke", "black").set("stroke-width", "2")
               .empty() +
           SvgElement("path")
               .set("d", "M " + pagePx(arcFrom.x) + " " + pagePx(arcFrom.y) + " A " + radius +
                             " 0 0 1 " + pagePx(arcTo.x) + " " + pagePx(arcTo.y))
               .set("fill", "none").set("stroke", "black")
               .empty();
}

// Where a pole stands, from the centre: "(-145.89, 0) m". Halving a Single is exact.
std::string poleText(Extended x, Extended y, const std::string& unit) {
    std::string text = "(";   // appended, not added: GCC 12 at -O3 warns of "(" + string
    text += shownValue(x);
    text += ", ";
    text += shownValue(y);
    text += ")";
    text += unit;
    return text;
}

// The pole marks and the labels of the corners, the side, the width and the length.
std::string labels(const PageCorners& at, const Worksheet& sheet, const std::string& unit) {
    const Extended halfLength = widen(sheet.antennaLengthM) / 2;
    const Extended halfWidth = widen(sheet.antennaWidthM) / 2;
    return mark(at.feed) + mark(at.far) + mark(at.up) + mark(at.down) +
           textAt({at.feed.x - 14, at.feed.y - 6}, "end", "feed") +
           textAt({at.feed.x - 14, at.feed.y + 16}, "end",
                  "leg angle " + shownValue(sheet.legAngleDeg) + " degrees") +
           textAt({at.feed.x - 14, at.feed.y + 38}, "end", poleText(-halfLength, 0, unit)) +
           textAt({at.far.x + 14, at.far.y - 6}, "start", "termination") +
           textAt({at.far.x + 14, at.far.y + 16}, "start", "main beam off this end") +
           textAt({at.far.x + 14, at.far.y + 38}, "start", poleText(halfLength, 0, unit)) +
           textAt({at.up.x, at.up.y - 12}, "middle", poleText(0, halfWidth, unit)) +
           textAt({at.down.x, at.down.y + 24}, "middle", poleText(0, -halfWidth, unit)) +
           textAt({(at.feed.x + at.up.x) / 2 - 8, (at.feed.y + at.up.y) / 2 - 8}, "end",
                  "side " + shownValue(sheet.sideLengthM) + unit) +
           textAt({centreX + 8, (centreY + at.down.y) / 2}, "start",
                  "width " + shownValue(sheet.antennaWidthM) + unit) +
           textAt({(centreX + at.far.x) / 2, centreY - 8}, "middle",
                  "length " + shownValue(sheet.antennaLengthM) + unit);
}

// The scale bar for a plan of `lengthM` drawn at `scale`, with a tick at each end.
std::string planScaleBar(double lengthM, double scale, std::string_view unit) {
    return scaleBarShape(scaleBar(lengthM / 4, unit), scale,
                         {centreX - boxWidth / 2, scaleBarY});
}

// The site's outline, its maximum width by its maximum length around the rhombus's centre,
// dashed; a larger site than the page shows runs off it. Its size and whether the rhombus
// fits, in words beside the scale bar.
std::string siteOutline(const DesignResult& design, double scale, const std::string& unit) {
    const Worksheet& sheet = design.sheet;
    const double halfLength = static_cast<double>(sheet.maxLengthM) / 2 * scale;
    const double halfWidth = static_cast<double>(sheet.maxWidthM) / 2 * scale;
    std::string fit;
    if (design.outcome == SearchOutcome::TooWide) fit = ": the rhombus is too wide";
    if (design.outcome == SearchOutcome::TooLong) fit = ": the rhombus is too long";
    return SvgElement("rect")
               .set("x", centreX - halfLength).set("y", centreY - halfWidth)
               .set("width", 2 * halfLength).set("height", 2 * halfWidth)
               .set("fill", "none").set("stroke", "green").set("stroke-dasharray", "10 5")
               .empty() +
           textAt({centreX + boxWidth / 2, scaleBarY + 5}, "end",
                  "site " + shownValue(sheet.maxWidthM) + unit + " wide, " +
                      shownValue(sheet.maxLengthM) + unit + " long" + fit);
}

// The measure the page must hold: the rhombus's, or the site's where that is larger, up to
// three times the rhombus's (a larger site would shrink the rhombus to a dot).
double drawnMeasure(Single antennaM, Single siteM) {
    const auto antenna = static_cast<double>(antennaM);
    return std::fmax(antenna, std::fmin(static_cast<double>(siteM), 3 * antenna));
}

}  // namespace

std::string planDrawing(const DesignResult& design, DistanceUnit unit) {
    const Worksheet& sheet = design.sheet;
    const std::string unitText = " " + std::string(unitWord(unit));
    const auto lengthM = static_cast<double>(sheet.antennaLengthM);
    const double scale =   // px per m
        std::fmin(boxWidth / drawnMeasure(sheet.antennaLengthM, sheet.maxLengthM),
                  boxHeight / drawnMeasure(sheet.antennaWidthM, sheet.maxWidthM));
    const PageCorners corners = pageCorners(rhombusCorners(sheet), scale);
    const std::string title = "Rhombic antenna for " + shortestText(sheet.frequencyMHz) +
                              " MHz: " + shownValue(sheet.quarterWaves) +
                              " quarter waves a side, plan to scale";
    return pageStart(title, pageWidth, pageHeight) + textAt({centreX, 40}, "middle", title) +
           siteOutline(design, scale, unitText) + rhombusShape(corners) +
           labels(corners, sheet, unitText) + planScaleBar(lengthM, scale, unitWord(unit)) +
           SvgElement("svg").end();
}

}  // namespace rhombic
