// The fuzz targets' one way to fail: a message on stderr, then abort, which the fuzzer and
// the replay both report as a crash with the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "extended/extended.hpp"

namespace rhombic {

// Reports `what` and `detail` and aborts.
[[noreturn]] inline void fuzzFail(std::string_view what, const std::string& detail = {}) {
    std::fprintf(stderr, "property broken: %.*s%s%s\n", static_cast<int>(what.size()), what.data(),
                 detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

// Aborts with `what` and `detail` when `holds` is false.
inline void fuzzCheck(bool holds, std::string_view what, const std::string& detail = {}) {
    if (!holds) fuzzFail(what, detail);
}

// An Extended in failure messages: its bits, and the nearest double for a reader.
inline std::string shownExactly(Extended value) {
    char text[96];
    std::snprintf(text, sizeof text, "%04x:%016llx (about %.17g)", value.signExponent(),
                  static_cast<unsigned long long>(value.significand()), value.toDouble());
    return text;
}

}  // namespace rhombic
