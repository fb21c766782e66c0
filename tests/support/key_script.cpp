// Key scripts for whole-program runs.
#include "support/key_script.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace rhombic {
namespace {

// Turns a compact script into the key presses a test run feeds to the program. parseKeyScript
// walks the text once, passing plain characters through and looking bracketed names up in
// namedKeys; a bad name stops the process.
struct NamedKey {
    std::string_view name;
    KeyPress key;
};

// Keys with a character code carry it first with 0 second; the arrows, editing and function keys
// have 0 first and their code second.
constexpr std::array<NamedKey, 25> namedKeys{{
    {"ret", {13, 0}},   {"esc", {27, 0}},   {"bs", {8, 0}},      {"tab", {9, 0}},
    {"c-c", {3, 0}},    {"sp", {32, 0}},    {"lt", {'<', 0}},    {"left", {0, 75}},
    {"right", {0, 77}}, {"up", {0, 72}},    {"down", {0, 80}},   {"home", {0, 71}},
    {"end", {0, 79}},   {"ins", {0, 82}},   {"del", {0, 83}},    {"f1", {0, 59}},
    {"f2", {0, 60}},    {"f3", {0, 61}},    {"f4", {0, 62}},     {"f5", {0, 63}},
    {"f6", {0, 64}},    {"f7", {0, 65}},    {"f8", {0, 66}},     {"f10", {0, 68}},
    {"f12", {0, 134}},
}};

}  // namespace

std::vector<KeyPress> parseKeyScript(std::string_view script) {
    std::vector<KeyPress> keys;
    for (std::size_t at = 0; at < script.size(); ++at) {
        if (script[at] != '<') {
            keys.push_back(KeyPress{static_cast<std::uint8_t>(script[at]), 0});
            continue;
        }
        const std::size_t close = script.find('>', at);
        // Without a closing bracket the length is huge and substr cuts it to the rest of the
        // script; the npos test below then aborts, even for "<ret".
        const std::string_view name = script.substr(at + 1, close - at - 1);
        bool found = false;
        for (const NamedKey& named : namedKeys) {
            if (named.name == name) {
                keys.push_back(named.key);
                found = true;
            }
        }
        if (close == std::string_view::npos || !found) {
            std::fprintf(stderr, "unknown key name in script: %s\n", std::string(name).c_str());
            std::abort();
        }
        // The loop's own increment steps past the bracket.
        at = close;
    }
    return keys;
}

}  // namespace rhombic
