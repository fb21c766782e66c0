// The final screen of each key script of a table, cell by cell: the same program built for two
// machines must print the same. The scripts cover the worked cases, every outcome of the
// search, the termination cases, the ways a run ends and the failure report.
//   rhombic_final_screens   for each script: its name and keys, how the run stopped, the
//                           cursor, then each row's 80 characters and 80 attributes (hex)
#include <cstdio>
#include <string_view>

#include "screen/screen_buffer.hpp"
#include "support/scripted_run.hpp"

namespace rhombic {
namespace {

struct KeyScript {
    std::string_view name;
    std::string_view keys;
};

constexpr KeyScript keyScripts[] = {
    // the search's outcomes, with the worked cases of each
    {"fitted at 31 quarter waves after 14 passes", "n14.2<ret>150<ret>400<ret>"},
    {"fitted at 9: 11 is too wide", "n14.2<ret>80<ret>1000<ret>"},
    {"outside the range: 55 fits", "n14.2<ret>1000<ret>1000<ret>"},
    {"outside the range at exactly the design of 55", "n14.2<ret>215.28847<ret>539.62531<ret>"},
    {"too wide at 9", "n14.2<ret>60<ret>50<ret>"},
    {"too long at 9", "n14.2<ret>100<ret>50<ret>"},
    {"every count fits: lengths of 1e-27 m", "n1e30<ret>1<ret>1<ret>"},
    // the amateur bands, every row of the design table met on the way
    {"160 m band", "n1.85<ret>300<ret>900<ret>"},
    {"80 m band", "n3.6<ret>250<ret>700<ret>"},
    {"40 m band", "n7.05<ret>200<ret>600<ret>"},
    {"30 m band", "n10.12<ret>120<ret>380<ret>"},
    {"17 m band", "n18.1<ret>90<ret>330<ret>"},
    {"15 m band", "n21.2<ret>70<ret>260<ret>"},
    {"12 m band", "n24.9<ret>64.5<ret>250.25<ret>"},
    {"10 m band", "n28.5<ret>55<ret>200<ret>"},
    {"6 m band", "n50.1<ret>30<ret>110<ret>"},
    // the termination screen
    {"exactly 8 resistors", "y100<ret>6.25<ret>"},
    {"too few resistors: 7.14", "y100<ret>7<ret>"},
    {"too few resistors: 7.5", "y1500<ret>100<ret>"},
    {"10 resistors, 2.5 a string", "y100<ret>5<ret>"},
    {"375 resistors of 34.13 Ohm", "y1500<ret>2<ret>"},
    {"long counts: 16.66666603088379", "y1000<ret>30<ret>"},
    {"termination, then the antenna", "y1000<ret>10<ret>y14.2<ret>150<ret>400<ret>"},
    {"termination, then the end", "y1000<ret>10<ret>n"},
    // the ways a run ends, and the failure report
    {"the end after the results", "n14.2<ret>150<ret>400<ret>n"},
    {"a new calculation", "n14.2<ret>150<ret>400<ret>y3.5<ret>40<ret>120<ret>"},
    {"overflow of the quarter wave", "n1e-37<ret>10<ret>10<ret>"},
    {"overflow of a typed PEP", "y4E38<ret>"},
    {"the largest PEP kept", "y3.4E38<ret>"},
    {"overflow just past it", "y3.5E38<ret>"},
};

void printFinalScreen(const KeyScript& script) {
    const RunResult result = runScript(script.keys);
    const ScreenBuffer& screen = result.screen;
    std::printf("== %.*s: %.*s\n", static_cast<int>(script.name.size()), script.name.data(),
                static_cast<int>(script.keys.size()), script.keys.data());
    std::printf("%s, exit status %d, cursor %d,%d %s\n",
                result.ended ? "ended" : result.waitingForKey ? "waiting for a key" : "returned",
                result.exitStatus, screen.cursor().row, screen.cursor().column,
                screen.cursorVisible() ? "shown" : "hidden");
    for (int row = 1; row <= screenRows; ++row) {
        std::printf("%02d |%s| ", row, screen.rowText(row).c_str());
        for (int column = 1; column <= screenColumns; ++column) {
            std::printf("%02x", screen.cell(row, column).attribute);
        }
        std::printf("\n");
    }
}

}  // namespace
}  // namespace rhombic

int main() {
    for (const rhombic::KeyScript& script : rhombic::keyScripts) rhombic::printFinalScreen(script);
    return 0;
}
