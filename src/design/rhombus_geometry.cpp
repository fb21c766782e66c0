// The leg wire and the corners of the rhombus, from the stored results of the search.
#include "design/rhombus_geometry.hpp"

namespace rhombic {

Extended legWire(const Worksheet& sheet) { return 2 * widen(sheet.sideLengthM); }

RhombusCorners rhombusCorners(const Worksheet& sheet) {
    const double halfLength = static_cast<double>(sheet.antennaLengthM) / 2;
    const double halfWidth = static_cast<double>(sheet.antennaWidthM) / 2;
    return {{-halfLength, 0}, {halfLength, 0}, {0, halfWidth}, {0, -halfWidth}};
}

}  // namespace rhombic
