// The plan of a design as an SVG 1.1 drawing. Pure.
#pragma once

#include <string>

#include "export/calculation.hpp"
#include "export/units.hpp"

namespace rhombic {

// The rhombus to scale, seen from above, with the feed and termination corners marked;
// side, width, length and leg angle labelled with the values the results screen shows
// (two decimals); the four poles marked with their places from the centre; the site's
// outline and size; a scale bar. Well-formed XML, ASCII only.
// In feet, `design` is already converted (designIn) and the lengths say "ft".
std::string planDrawing(const DesignResult& design, DistanceUnit unit = DistanceUnit::Metres);

}  // namespace rhombic
