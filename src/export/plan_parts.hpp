// The pieces both plan drawings are made of: texts, lines, marks, the page and the scale
// bar. Pure; positions on the page in px, y down.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace rhombic {

struct Spot {
    double x;
    double y;
};

std::string textAt(Spot at, std::string_view anchor, std::string_view text);

// A line with its stroke: {{"stroke", "grey"}, {"stroke-dasharray", "6 4"}}.
std::string line(Spot from, Spot to,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> stroke);

// A pole's black dot.
std::string mark(Spot at);

// "x,y" of a polygon's points.
std::string pointText(Spot at);

// The point `distance` along the way from `from` to `to`.
Spot toward(Spot from, Spot to, double distance);

// A round length for the scale bar: 1, 2 or 5 times a power of ten, at most `limitM`;
// its text "50 m", "0.2 m", "5E-27 m". Precondition: limitM > 0 and finite.
struct ScaleBar {
    double lengthM;
    std::string label;
};
ScaleBar scaleBar(double limitM, std::string_view unit);

// The scale bar of `bar` drawn at `scale` px a metre from `start`, 3 px thick, a tick at each
// end and its label after it.
std::string scaleBarShape(const ScaleBar& bar, double scale, Spot start);

// The XML declaration, the svg element of `width` by `height` px opened, its title and its
// white ground.
std::string pageStart(std::string_view title, double width, double height);

}  // namespace rhombic
