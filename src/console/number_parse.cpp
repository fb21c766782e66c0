// Placeholder number reading until the exact conversion is in.
#include "console/number_parse.hpp"

#include <cstdlib>
#include <string>

namespace rhombic {

Extended parseNumber(std::string_view line) {
    const std::string text(line);
    return std::strtold(text.c_str(), nullptr);
}

}  // namespace rhombic
