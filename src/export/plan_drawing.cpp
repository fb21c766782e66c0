// The plan drawing: page layout, the rhombus, its labels and the scale bar.
//
// Positions on the page are worked out in double from the stored Single results: a
// drawing lies outside the calculator's own arithmetic. The labels' numbers are the
// results screen's own texts.
#include "export/plan_drawing.hpp"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "export/records.hpp"
#include "numbers/number_format.hpp"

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
constexpr double markRadius = 5;
constexpr double angleArcRadius = 36;

struct Spot {
    double x;
    double y;
};

// A page coordinate with two decimals: 123.456 -> "123.46".
std::string px(double value) {
    std::array<char, 48> buffer{};
    const std::to_chars_result written = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2);
    return std::string(buffer.data(), written.ptr);
}

// The number as a result line shows it, two decimals at most, without its blanks:
// 163.73239f -> "163.73"; 0.0409f -> "4E-002".
std::string shownValue(Single value) {
    const std::optional<std::string> text = formatNumber(roundTo2(widen(value)));
    assert(text.has_value());   // a Single is finite, and so is its rounding
    const std::size_t first = text->find_first_not_of(' ');
    const std::size_t last = text->find_last_not_of(' ');
    return text->substr(first, last - first + 1);
}

std::string textAt(Spot at, std::string_view anchor, std::string_view text) {
    return "<text x=\"" + px(at.x) + "\" y=\"" + px(at.y) + "\" text-anchor=\"" +
           std::string(anchor) + "\">" + std::string(text) + "</text>\n";
}

std::string line(Spot from, Spot to, std::string_view style) {
    return "<line x1=\"" + px(from.x) + "\" y1=\"" + px(from.y) + "\" x2=\"" + px(to.x) +
           "\" y2=\"" + px(to.y) + "\" " + std::string(style) + "/>\n";
}

std::string mark(Spot at) {
    return "<circle cx=\"" + px(at.x) + "\" cy=\"" + px(at.y) + "\" r=\"" + px(markRadius) +
           "\" fill=\"black\"/>\n";
}

// The point `distance` along the way from `from` to `to`.
Spot toward(Spot from, Spot to, double distance) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    return {from.x + dx * distance / length, from.y + dy * distance / length};
}

// A round length for the scale bar: 1, 2 or 5 times a power of ten, at most `limitM`;
// its text "50 m", "0.2 m", "5E-27 m". Precondition: limitM > 0 and finite.
struct ScaleBar {
    double lengthM;
    std::string label;
};

ScaleBar scaleBar(double limitM) {
    double power = 1;
    int exponent = 0;
    while (power * 10 <= limitM) {
        power *= 10;
        ++exponent;
    }
    while (power > limitM) {
        power /= 10;
        --exponent;
    }
    const int leading = 5 * power <= limitM ? 5 : (2 * power <= limitM ? 2 : 1);
    std::string digits(1, static_cast<char>('0' + leading));
    std::string text;
    if (exponent >= 0 && exponent <= 6) {   // 500 -> "500"
        text = digits;
        text.append(static_cast<std::size_t>(exponent), '0');
    } else if (exponent < 0 && exponent >= -6) {   // -2 -> "0.05"
        text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {   // -27 -> "5E-27"
        text = digits + "E" + std::to_string(exponent);
    }
    return {leading * power, text + " m"};
}

}  // namespace

std::string planDrawing(const DesignResult& design) {
    const Worksheet& sheet = design.sheet;
    const auto lengthM = static_cast<double>(sheet.antennaLengthM);
    const auto widthM = static_cast<double>(sheet.antennaWidthM);
    const double scale = std::fmin(boxWidth / lengthM, boxHeight / widthM);   // px per m
    const Spot feed{centreX - lengthM * scale / 2, centreY};
    const Spot far{centreX + lengthM * scale / 2, centreY};
    const Spot up{centreX, centreY - widthM * scale / 2};
    const Spot down{centreX, centreY + widthM * scale / 2};
    const ScaleBar bar = scaleBar(lengthM / 4);
    const Spot barStart{centreX - boxWidth / 2, scaleBarY};
    const Spot barEnd{barStart.x + bar.lengthM * scale, scaleBarY};
    const Spot arcFrom = toward(feed, up, angleArcRadius);
    const Spot arcTo = toward(feed, down, angleArcRadius);

    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + px(pageWidth) +
        "\" height=\"" + px(pageHeight) + "\" viewBox=\"0 0 " + px(pageWidth) + " " +
        px(pageHeight) + "\" font-family=\"sans-serif\" font-size=\"15\">\n";
    const std::string title = "Rhombic antenna for " + shortestText(sheet.frequencyMHz) +
                              " MHz: " + shownValue(sheet.quarterWaves) +
                              " quarter waves a side, plan to scale";
    svg += "<title>" + title + "</title>\n";
    svg += "<rect x=\"0\" y=\"0\" width=\"" + px(pageWidth) + "\" height=\"" + px(pageHeight) +
           "\" fill=\"white\"/>\n";
    svg += textAt({centreX, 40}, "middle", title);
    // the two diagonals, dashed, and the rhombus over them
    svg += line(feed, far, "stroke=\"grey\" stroke-dasharray=\"6 4\"");
    svg += line(up, down, "stroke=\"grey\" stroke-dasharray=\"6 4\"");
    svg += "<polygon points=\"" + px(feed.x) + "," + px(feed.y) + " " + px(up.x) + "," +
           px(up.y) + " " + px(far.x) + "," + px(far.y) + " " + px(down.x) + "," + px(down.y) +
           "\" fill=\"none\" stroke=\"black\" stroke-width=\"2\"/>\n";
    // the leg angle, as an arc between the two sides at the feed
    svg += "<path d=\"M " + px(arcFrom.x) + " " + px(arcFrom.y) + " A " + px(angleArcRadius) +
           " " + px(angleArcRadius) + " 0 0 1 " + px(arcTo.x) + " " + px(arcTo.y) +
           "\" fill=\"none\" stroke=\"black\"/>\n";
    svg += mark(feed);
    svg += mark(far);
    svg += textAt({feed.x - 14, feed.y - 6}, "end", "feed");
    svg += textAt({feed.x - 14, feed.y + 16}, "end",
                  "leg angle " + shownValue(sheet.legAngleDeg) + " degrees");
    svg += textAt({far.x + 14, far.y - 6}, "start", "termination");
    svg += textAt({far.x + 14, far.y + 16}, "start", "main beam off this end");
    svg += textAt({(feed.x + up.x) / 2 - 8, (feed.y + up.y) / 2 - 8}, "end",
                  "side " + shownValue(sheet.sideLengthM) + " m");
    svg += textAt({centreX + 8, (centreY + down.y) / 2}, "start",
                  "width " + shownValue(sheet.antennaWidthM) + " m");
    svg += textAt({(centreX + far.x) / 2, centreY - 8}, "middle",
                  "length " + shownValue(sheet.antennaLengthM) + " m");
    // the scale bar, with a tick at each end
    svg += line(barStart, barEnd, "stroke=\"black\" stroke-width=\"3\"");
    svg += line({barStart.x, scaleBarY - 6}, {barStart.x, scaleBarY + 6}, "stroke=\"black\"");
    svg += line({barEnd.x, scaleBarY - 6}, {barEnd.x, scaleBarY + 6}, "stroke=\"black\"");
    svg += textAt({barEnd.x + 10, scaleBarY + 5}, "start", bar.label);
    svg += "</svg>\n";
    return svg;
}

}  // namespace rhombic
