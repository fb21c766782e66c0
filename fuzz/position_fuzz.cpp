// readPosition on arbitrary text: it never fails or reads past the text; a position it takes
// lies on the Earth (latitude within 90 degrees, longitude within 180), and its two values
// written as decimals ("51.5,-0.125") read back as the same position.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "export/real_text.hpp"
#include "fuzz_check.hpp"
#include "path/position.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rhombic;
    const std::string text(reinterpret_cast<const char*>(data), size);   // its own copy
    const PositionRead read = readPosition(text);
    if (read.problem != PositionProblem::None) return 0;
    const GeoPosition place = read.position;
    fuzzCheck(place.latitudeDeg >= -90 && place.latitudeDeg <= 90, "latitude within 90",
              text);
    fuzzCheck(place.longitudeDeg >= -180 && place.longitudeDeg <= 180, "longitude within 180",
              text);
    const std::string decimal = shortestText(place.latitudeDeg) + "," +
                                shortestText(place.longitudeDeg);
    const PositionRead again = readPosition(decimal);
    fuzzCheck(again.problem == PositionProblem::None && again.position == place,
              "the decimals read back as the same position", text + " -> " + decimal);
    return 0;
}
