// The native side of the page test: runs key scripts on the headless terminal and prints each
// final screen as one JSON line, for comparison with the same scripts typed into the page.
//
// Each input line is one script: steps separated by tabs, each step
//   k<keys>   keys in the key-script notation (support/key_script.hpp), taken one by one;
//   p<text>   text pasted into the terminal: its bytes as the terminal sends them, through the
//             same decoder the hosts use ("\n" in the text stands for a line feed);
//   r         the program has ended and is started again: what follows is a fresh run.
// Each output line: {"rows": [25 rows of 80 drawn characters], "cursor": [row, column],
// "cursorVisible": bool, "ended": bool, "exitStatus": n, "problem": "..."}; a problem is a
// script the tool cannot run as asked (a restart before the end).
#include <cstddef>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/key_press.hpp"
#include "screen/screen_buffer.hpp"
#include "screen/headless_terminal.hpp"
#include "vt/key_decoder.hpp"
#include "vt/renderer.hpp"
#include "support/key_script.hpp"
#include "support/scripted_run.hpp"

namespace rhombic {
namespace {

// The keys a terminal's paste of `text` gives: its bytes through the decoder, then the pause
// after it. "\n" in `text` stands for a line feed.
std::vector<KeyPress> pastedKeys(std::string_view text) {
    KeyDecoder decoder;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.substr(at, 2) == "\\n") {
            decoder.feed('\n');
            ++at;
        } else {
            decoder.feed(static_cast<unsigned char>(text[at]));
        }
    }
    decoder.inputQuiet();
    std::vector<KeyPress> keys;
    while (std::optional<KeyPress> key = decoder.next()) keys.push_back(*key);
    return keys;
}

RunResult runKeys(std::vector<KeyPress> keys) {
    HeadlessTerminal terminal(std::move(keys));
    return runProgramOn(terminal);
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char character : text) {
        if (character == '"' || character == '\\') out += '\\';
        out += character;
    }
    return out + "\"";
}

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "text" + std::string.
std::string screenJson(const RunResult& result, std::string_view problem) {
    std::string json = "{\"rows\":[";
    for (int row = 1; row <= screenRows; ++row) {
        std::string drawn = result.screen.rowText(row);
        for (char& character : drawn) character = drawnCharacter(character);
        if (row > 1) json += ',';
        json += jsonString(drawn);
    }
    const Position cursor = result.screen.cursor();
    json += "],\"cursor\":[";
    json += std::to_string(cursor.row);
    json += ',';
    json += std::to_string(cursor.column);
    json += "],\"cursorVisible\":";
    json += result.screen.cursorVisible() ? "true" : "false";
    json += ",\"ended\":";
    json += result.ended ? "true" : "false";
    json += ",\"exitStatus\":";
    json += std::to_string(result.exitStatus);
    json += ",\"problem\":";
    json += jsonString(problem);
    json += '}';
    return json;
}

std::string runLine(std::string_view line) {
    std::vector<KeyPress> keys;
    std::string problem;
    for (std::size_t start = 0; start <= line.size();) {
        std::size_t end = line.find('\t', start);
        if (end == std::string_view::npos) end = line.size();
        const std::string_view step = line.substr(start, end - start);
        start = end + 1;
        if (step.empty()) continue;
        const std::string_view body = step.substr(1);
        if (step[0] == 'k') {
            for (KeyPress key : parseKeyScript(body)) keys.push_back(key);
        } else if (step[0] == 'p') {
            for (KeyPress key : pastedKeys(body)) keys.push_back(key);
        } else if (step[0] == 'r') {
            if (!runKeys(keys).ended) problem = "a restart before the program ended";
            keys.clear();
        } else {
            problem = "unknown step ";
            problem += step;
        }
    }
    return screenJson(runKeys(keys), problem);
}

}  // namespace
}  // namespace rhombic

int main() {
    std::string line;
    while (std::getline(std::cin, line)) std::cout << rhombic::runLine(line) << '\n';
}
