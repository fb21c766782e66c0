// The program in a web page: the page's terminal, the console on it, and the program, which
// tells the page each design the results screen shows.
#include <optional>
#include <string>

#include "design/quarter_wave_search.hpp"
#include "export/calculation.hpp"
#include "export/records.hpp"
#include "flow/program.hpp"
#include "hosts/web_terminal.hpp"
#include "screen/console.hpp"
#include "sheet/worksheet.hpp"

namespace {

// The page hears of each design as its record, the one `rhombic-calc design --format json`
// prints; an empty text when that record fails.
class PageDesigns final : public rhombic::ResultsListener {
public:
    void designShown(const rhombic::Worksheet& sheet, rhombic::SearchOutcome outcome) override {
        const std::optional<std::string> record = rhombic::designJson({sheet, outcome});
        rhombic::tellPageDesign(record.value_or(std::string{}));
    }
    void designGone() override { rhombic::tellPageDesign(std::nullopt); }
};

}  // namespace

int main() {
    rhombic::WebTerminal terminal;
    rhombic::Console console(terminal);
    PageDesigns designs;
    rhombic::runProgram(console, &designs);
}
