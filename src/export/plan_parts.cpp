// The plan drawings' shared pieces.
#include "export/plan_parts.hpp"

#include <cmath>
#include <cstddef>

#include "export/svg_element.hpp"

namespace rhombic {
namespace {

// In page px, not metres: a pole's dot keeps its size whatever the plan's scale.
constexpr double markRadius = 5;

}  // namespace

std::string textAt(Spot at, std::string_view anchor, std::string_view text) {
    return SvgElement("text")
        .set("x", at.x).set("y", at.y).set("text-anchor", anchor).holding(text);
}

std::string line(Spot from, Spot to,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> stroke) {
    SvgElement element("line");
    element.set("x1", from.x).set("y1", from.y).set("x2", to.x).set("y2", to.y);
    for (const auto& [attribute, value] : stroke) element.set(attribute, value);
    return element.empty();
}

std::string mark(Spot at) {
    return SvgElement("circle")
        .set("cx", at.x).set("cy", at.y).set("r", markRadius).set("fill", "black").empty();
}

std::string pointText(Spot at) { return pagePx(at.x) + "," + pagePx(at.y); }

Spot toward(Spot from, Spot to, double distance) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // The two spots must differ: at length 0 the division below has no direction to follow and
    // yields NaN.
    const double length = std::sqrt(dx * dx + dy * dy);
    return {from.x + dx * distance / length, from.y + dy * distance / length};
}

ScaleBar scaleBar(double limitM, std::string_view unit) {
    // Finds the largest power of ten within the limit, counting its exponent alongside. A limit of
    // 72.9 stops at 10 with exponent 1; an infinite one would never stop.
    double power = 1;
    int exponent = 0;
    while (power * 10 <= limitM) {
        power *= 10;
        ++exponent;
    }
    // Does work only for limits below 1: 0.3 steps down to 0.1, exponent -1, and ends as a bar of
    // 0.2.
    while (power > limitM) {
        power /= 10;
        --exponent;
    }
    // Tried largest first; 1 needs no test, since power is within the limit by now. For 72.9, 5 *
    // 10 fits, so the bar is 50.
    const int leading = 5 * power <= limitM ? 5 : (2 * power <= limitM ? 2 : 1);
    std::string digits(1, static_cast<char>('0' + leading));
    std::string text;
    // The text is put together from the digit and the exponent, not printed from the length, so
    // rounding left by the repeated division can't show in it.
    if (exponent >= 0 && exponent <= 6) {   // 500 -> "500"
        text = digits;
        text.append(static_cast<std::size_t>(exponent), '0');
    } else if (exponent < 0 && exponent >= -6) {   // -2 -> "0.05"
        text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {   // -27 -> "5E-27"
        text = digits + "E" + std::to_string(exponent);
    }
    return {leading * power, text + " " + std::string(unit)};
}

std::string scaleBarShape(const ScaleBar& bar, double scale, Spot start) {
    const Spot end{start.x + bar.lengthM * scale, start.y};
    return line(start, end, {{"stroke", "black"}, {"stroke-width", "3"}}) +
           line({start.x, start.y - 6}, {start.x, start.y + 6}, {{"stroke", "black"}}) +
           line({end.x, start.y - 6}, {end.x, start.y + 6}, {{"stroke", "black"}}) +
           textAt({end.x + 10, start.y + 5}, "start", bar.label);
}

std::string pageStart(std::string_view title, double pageWidth, double pageHeight) {
    const std::string size = pagePx(pageWidth) + " " + pagePx(pageHeight);
    // The svg element is left open: the caller adds its shapes and then the closing tag, as
    // planDrawing does. The white ground comes before those shapes because SVG paints in document
    // order, and later it would cover them.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
           SvgElement("svg")
               .set("xmlns", "http://www.w3.org/2000/svg").set("version", "1.1")
               .set("width", pageWidth).set("height", pageHeight).set("viewBox", "0 0 " + size)
               .set("font-family", "sans-serif").set("font-size", "15")
               .start() +
           SvgElement("title").holding(title) +
           SvgElement("rect")
               .set("x", "0").set("y", "0").set("width", pageWidth).set("height", pageHeight)
               .set("fill", "white")
               .empty();
}

}  // namespace rhombic
