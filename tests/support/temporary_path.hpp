// A name in the tests' temporary folder that no other test run uses: the checks run the same
// suite in several builds at once, all in one temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

namespace rhombic {

// `name` in the temporary folder, followed by 16 random hex digits: "rhombic-engine-Hangs-3f..".
inline std::filesystem::path privateTemporaryPath(std::string_view name) {
    std::random_device random;
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%08x%08x", random(), random());
    return std::filesystem::path(testing::TempDir()) / (std::string(name) + "-" + suffix);
}

}  // namespace rhombic
