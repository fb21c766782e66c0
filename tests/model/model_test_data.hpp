// The stored nec2c outputs of tests/model/data, read whole.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace rhombic {

inline std::string storedOutput(std::string_view name) {
    std::ifstream file(std::string(RHOMBIC_MODEL_TEST_DATA) + "/" + std::string(name));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace rhombic
