// The fuzz targets' one way to fail: a message on stderr, then abort, which the fuzzer and
// the replay both report as a crash with the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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

// A long double in failure messages: its decimal digits and its exact binary form.
inline std::string shownExactly(long double value) {
    char text[96];
    std::snprintf(text, sizeof text, "%.25Lg (%La)", value, value);
    return text;
}

}  // namespace rhombic
