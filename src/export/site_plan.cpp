// The site plan: the page's frame on the site's box, then each part drawn over the last.
//
// Positions on the page are worked out in double from the site's metres: a drawing lies
// outside the calculator's own arithmetic. The design's numbers are the results screen's.
#include "export/site_plan.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "export/plan_parts.hpp"
#include "export/real_text.hpp"
#include "export/svg_element.hpp"
#include "site/placement.hpp"

namespace rhombic {
namespace {

constexpr double pageWidth = 1220;   // room for the notes' longest line right of columnX
constexpr double pageHeight = 800;
constexpr double boxLeft = 60;     // the site is drawn in this box, centred, with room
constexpr double boxTop = 80;      // around it for the labels
constexpr double boxWidth = 740;
constexpr double boxHeight = 620;
constexpr double columnX = 950;    // the north arrow and the notes
constexpr double scaleBarY = 760;

// Site metres to the page: x east to the right, y north up.
struct PageFrame {
    double scale;   // px per m
    double originX;
    double originY;
    Spot at(PlanPoint point) const { return {originX + point.x * scale, originY - point.y * scale}; }
};

PlanPoint rhombusCentre(const RhombusCorners& poles) {
    return {(poles.feed.x + poles.far.x) / 2, (poles.feed.y + poles.far.y) / 2};
}

// How far the bearing line reaches from the centre: twice the half length, past the
// termination by as much again.
double bearingReachM(const RhombusCorners& poles) {
    const PlanPoint centre = rhombusCentre(poles);
    return 2 * std::sqrt((poles.far.x - centre.x) * (poles.far.x - centre.x) +
                         (poles.far.y - centre.y) * (poles.far.y - centre.y));
}

PlanPoint bearingTip(const SitePlan& plan) {
    const PlanPoint centre = rhombusCentre(plan.poles);
    const PlanPoint direction = bearingDirection(plan.targetBearingDeg);
    const double reach = bearingReachM(plan.poles);
    return {centre.x + direction.x * reach, centre.y + direction.y * reach};
}

PageFrame frameFor(const SitePlan& plan) {
    PlanPoint low{0, 0};   // the reference corner is always shown
    PlanPoint high{0, 0};
    std::vector<PlanPoint> shown = plan.outline;
    for (const PlanPoint pole : {plan.poles.feed, plan.poles.far, plan.poles.up, plan.poles.down}) {
        shown.push_back(pole);
    }
    shown.push_back(bearingTip(plan));   // the bearing line stays on the page
    for (const PlanPoint point : shown) {
        low = {std::fmin(low.x, point.x), std::fmin(low.y, point.y)};
        high = {std::fmax(high.x, point.x), std::fmax(high.y, point.y)};
    }
    const double width = std::fmax(high.x - low.x, 1e-9);
    const double height = std::fmax(high.y - low.y, 1e-9);
    const double scale = std::fmin(boxWidth / width, boxHeight / height);
    return {scale, boxLeft + (boxWidth - width * scale) / 2 - low.x * scale,
            boxTop + (boxHeight - height * scale) / 2 + high.y * scale};
}

std::string shown(Single value) { return resultText(widen(value)); }

// A length or a bearing for a label, with two decimals: 12.3456 -> "12.35".
std::string twoDecimals(double value) { return pagePx(value); }

std::string polygon(const std::vector<Spot>& corners, std::string_view kind,
                    std::string_view fill, std::string_view stroke, std::string_view width) {
    std::string points;
    for (const Spot corner : corners) points += (points.empty() ? "" : " ") + pointText(corner);
    return SvgElement("polygon")
        .set("class", kind).set("points", points).set("fill", fill).set("stroke", stroke)
        .set("stroke-width", width)
        .empty();
}

std::string outlineShape(const SitePlan& plan, const PageFrame& frame) {
    std::vector<Spot> corners;
    for (const PlanPoint corner : plan.outline) corners.push_back(frame.at(corner));
    return polygon(corners, "site-outline", "#eef6ee", "green", "2");
}

// The margin: no edge of the site may come inside a pole's circle.
std::string marginShapes(const SitePlan& plan, const PageFrame& frame) {
    if (plan.marginM <= 0) return {};
    std::string shapes;
    for (const StakeoutPole& pole : plan.stakeout) {
        const Spot at = frame.at(pole.siteM);
        shapes += SvgElement("circle")
                      .set("class", "margin").set("cx", at.x).set("cy", at.y)
                      .set("r", plan.marginM * frame.scale).set("fill", "none")
                      .set("stroke", "darkorange").set("stroke-dasharray", "5 3")
                      .empty();
    }
    return shapes;
}

std::string rhombusShape(const SitePlan& plan, const PageFrame& frame) {
    const RhombusCorners& poles = plan.poles;
    return polygon({frame.at(poles.feed), frame.at(poles.up), frame.at(poles.far),
                    frame.at(poles.down)},
                   "rhombus", "none", "black", "2");
}

// From the corner to each pole, dotted; each pole's mark and its label beside it, away from
// the rhombus's centre.
std::string polesAndDistances(const SitePlan& plan, const PageFrame& frame) {
    const Spot corner = frame.at({0, 0});
    const RhombusCorners& poles = plan.poles;
    const Spot centre = frame.at(rhombusCentre(poles));
    std::string shapes;
    for (const StakeoutPole& pole : plan.stakeout) {
        shapes += line(corner, frame.at(pole.siteM),
                       {{"class", "corner-distance"}, {"stroke", "grey"},
                        {"stroke-dasharray", "2 3"}});
    }
    for (const StakeoutPole& pole : plan.stakeout) {
        const Spot at = frame.at(pole.siteM);
        // away from the centre, unless that runs off the page or into the notes
        constexpr double labelPx = 230;
        const bool right = at.x - labelPx < 0 || (at.x >= centre.x && at.x + labelPx < columnX);
        const double below = at.y >= centre.y ? 20 : -30;
        const Spot label{at.x + (right ? 10 : -10), at.y + below};
        const std::string_view anchor = right ? "start" : "end";
        shapes += SvgElement("circle")
                      .set("class", "pole").set("cx", at.x).set("cy", at.y).set("r", "5")
                      .set("fill", "black")
                      .empty() +
                  textAt(label, anchor,
                         std::string(pole.name) + " (" + twoDecimals(pole.siteM.x) + ", " +
                             twoDecimals(pole.siteM.y) + ") m") +
                  textAt({label.x, label.y + 17}, anchor,
                         twoDecimals(pole.fromCornerM) + " m from the corner");
    }
    return shapes;
}

// The corner's mark; the notes name it.
std::string referenceCorner(const PageFrame& frame) {
    const Spot at = frame.at({0, 0});
    return SvgElement("rect")
        .set("class", "reference-corner").set("x", at.x - 6).set("y", at.y - 6)
        .set("width", "12").set("height", "12").set("fill", "green")
        .empty();
}

// A line from `centre` toward `bearingDeg`, `reach` metres long, with an arrowhead and a
// label along its outer part.
std::string arrowFrom(PlanPoint centre, double bearingDeg, double reach, const PageFrame& frame,
                      std::string_view kind, std::string_view colour, std::string_view dashes,
                      const std::string& label) {
    const PlanPoint direction = bearingDirection(bearingDeg);
    const Spot from = frame.at(centre);
    const Spot to = frame.at({centre.x + direction.x * reach, centre.y + direction.y * reach});
    // the arrowhead: two short strokes back from the tip, 25 degrees either side
    const Spot back = toward(to, from, 16);
    const double sideX = (back.y - to.y) * 0.47;
    const double sideY = (to.x - back.x) * 0.47;
    // The label along the line's outer end, upright and above it: the page turns the text
    // by the bearing less 90 degrees (east reads level), and a quarter turn less for one
    // pointing back.
    double turnDeg = std::fmod(bearingDeg - 90, 360.0);
    if (turnDeg > 180) turnDeg -= 360;
    if (turnDeg <= -180) turnDeg += 360;
    if (turnDeg > 90) turnDeg -= 180;
    if (turnDeg < -90) turnDeg += 180;
    const Spot along{direction.x, -direction.y};   // on the page, y down
    const Spot normal = along.x >= 0 ? Spot{along.y, -along.x} : Spot{-along.y, along.x};
    // ending short of the arrowhead, so that it runs back from the tip, not over the poles
    const Spot at{to.x - along.x * 22 + normal.x * 8, to.y - along.y * 22 + normal.y * 8};
    const std::string labelText =
        label.empty() ? std::string()
                      : SvgElement("text")
                            .set("x", at.x).set("y", at.y)
                            .set("text-anchor", along.x >= 0 ? "end" : "start")
                            .set("transform", "rotate(" + pagePx(turnDeg) + " " + pagePx(at.x) +
                                                  " " + pagePx(at.y) + ")")
                            .holding(label);
    return line(from, to, {{"class", kind}, {"stroke", colour}, {"stroke-width", "2"},
                           {"stroke-dasharray", dashes}}) +
           polygon({to, {back.x + sideX, back.y + sideY}, {back.x - sideX, back.y - sideY}},
                   std::string(kind) + "-head", colour, colour, "1") +
           labelText;
}

// From the rhombus's centre: the bearing to the target, well past the termination; and
// where the axis was turned within the tolerance, the axis itself, shorter, grey, its
// bearing in the notes.
std::string bearingLines(const SitePlan& plan, const PageFrame& frame) {
    const PlanPoint centre = rhombusCentre(plan.poles);
    const double reach = bearingReachM(plan.poles);
    std::string lines = arrowFrom(centre, plan.targetBearingDeg, reach, frame, "bearing",
                                  "firebrick", "10 4",
                                  "to the target " + twoDecimals(plan.targetBearingDeg) + " deg");
    if (plan.axisBearingDeg != plan.targetBearingDeg) {
        lines += arrowFrom(centre, plan.axisBearingDeg, reach * 0.7, frame, "axis", "grey",
                           "4 4", "");
    }
    return lines;
}

std::string northArrow() {
    const Spot tail{columnX + 60, 180};
    const Spot tip{columnX + 60, 100};
    return line(tail, tip, {{"class", "north-arrow"}, {"stroke", "black"}, {"stroke-width", "2"}}) +
           polygon({tip, {tip.x - 9, tip.y + 20}, {tip.x + 9, tip.y + 20}}, "north-head",
                   "black", "black", "1") +
           textAt({tip.x, tip.y - 8}, "middle", "N");
}

std::string notes(const SitePlan& plan) {
    const Worksheet& sheet = plan.sheet;
    const double x = columnX;
    return textAt({x, 240}, "start", shown(sheet.quarterWaves) + " quarter waves a side") +
           textAt({x, 262}, "start", "side " + shown(sheet.sideLengthM) + " m") +
           textAt({x, 284}, "start", "leg angle " + shown(sheet.legAngleDeg) + " deg") +
           textAt({x, 306}, "start", "length " + shown(sheet.antennaLengthM) + " m") +
           textAt({x, 328}, "start", "width " + shown(sheet.antennaWidthM) + " m") +
           textAt({x, 362}, "start", "margin " + twoDecimals(plan.marginM) + " m") +
           textAt({x, 380}, "start", "round each pole") +
           textAt({x, 414}, "start", "feed at the back,") +
           textAt({x, 432}, "start", "termination toward") +
           textAt({x, 450}, "start", "the target (red)") +
           textAt({x, 484}, "start", "green square: the") +
           textAt({x, 502}, "start", "reference corner (0, 0),") +
           textAt({x, 520}, "start", "dotted: from it to") +
           textAt({x, 538}, "start", "each pole") +
           (plan.axisBearingDeg == plan.targetBearingDeg
                ? std::string()
                : textAt({x, 572}, "start", "axis (grey) turned") +
                      textAt({x, 590}, "start",
                             "to " + twoDecimals(plan.axisBearingDeg) + " deg"));
}

}  // namespace

std::string sitePlanDrawing(const SitePlan& plan) {
    const PageFrame frame = frameFor(plan);
    const std::string title = "Rhombic antenna for " + shortestText(plan.sheet.frequencyMHz) +
                              " MHz on the site, plan to scale, north up";
    const double visibleM = boxWidth / frame.scale;
    return pageStart(title, pageWidth, pageHeight) +
           textAt({pageWidth / 2, 36}, "middle", title) + outlineShape(plan, frame) +
           marginShapes(plan, frame) + polesAndDistances(plan, frame) +
           rhombusShape(plan, frame) + referenceCorner(frame) + bearingLines(plan, frame) +
           northArrow() + notes(plan) +
           scaleBarShape(scaleBar(visibleM / 4, "m"), frame.scale, {boxLeft, scaleBarY}) +
           SvgElement("svg").end();
}

}  // namespace rhombic
