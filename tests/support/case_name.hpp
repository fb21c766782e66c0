// Names each instance of a parameterised test after its case's `name` field.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace rhombic {

template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.name);
}

}  // namespace rhombic
