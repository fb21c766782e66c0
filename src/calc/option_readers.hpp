// The readers of the options' values, one for each group that several commands share (the
// output, the real site, the deck, the engine, the resistors, the path), and the model
// commands' and optimize's own; each fills the part of a command's request it is given.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/commands/model/model_request.hpp"
#include "calc/commands/optimize/optimize_request.hpp"
#include "calc/commands/shared_options.hpp"
#include "calc/option_line.hpp"
#include "calc/option_value.hpp"
#include "export/nec_deck.hpp"
#include "export/units.hpp"
#include "numbers/numbers.hpp"
#include "path/path_plan.hpp"

namespace rhombic {

std::string_view problemText(ValueProblem problem);

std::optional<OutputFormat> formatNamed(std::string_view name);

// A value greater than 0 into `value`; else the message naming the option, `value` untouched.
std::optional<std::string> readNumber(const GivenOption& option, Single& value);

// Each group's reader sets what `option` gives in the group and says whether the option was
// one of the group's; `problem` is then the message when its value is none the group takes.

// Where a command keeps its output: each null where the command has no such option.
struct OutputTarget {
    OutputFormat* format;   // --format
    std::string* path;      // --output
    DistanceUnit* unit;     // --feet
};
bool readOutputOption(OutputTarget output, const GivenOption& option,
                      std::optional<std::string>& problem);

// --site, --site-bearing, --axis-bearing, --bearing-tolerance, --margin, --origin,
// --stakeout and --stakeout-format; any of them marks the site given.
// The items of a comma-separated list: "7.1,14.2" -> {"7.1", "14.2"}; "" -> {""}.
std::vector<std::string_view> listItems(std::string_view list);

bool readSiteOption(SiteOptions& site, const GivenOption& option,
                    std::optional<std::string>& problem);

// --height (one), --wire-diameter, --ground, --terminated and --unterminated.
bool readDeckOption(ModelOptions& model, const GivenOption& option,
                    std::optional<std::string>& problem);

// --engine, --memory-budget and --engine-timeout; with `jobs`, --jobs too.
bool readEngineOption(EngineOptions& engine, int* jobs, const GivenOption& option,
                      std::optional<std::string>& problem);

// --pep, --resistor-watts and --series.
bool readResistorOption(ResistorOptions& resistors, const GivenOption& option,
                        std::optional<std::string>& problem);

// --from, --to, --long-path, --layer-heights and --min-elevation; into an absent path the
// first of them puts the default one.
bool readPathOption(PathRequest& path, const GivenOption& option,
                    std::optional<std::string>& problem);
bool readPathOption(std::optional<PathRequest>& path, const GivenOption& option,
                    std::optional<std::string>& problem);

// model's own: --frequencies, --elevation's list, --check and --convergence.
bool readModelOption(ModelRequest& request, const GivenOption& option,
                     std::optional<std::string>& problem);

// pattern's own: --plot.
bool readPatternOption(PatternRequest& request, const GivenOption& option,
                       std::optional<std::string>& problem);

// The options of optimize that differ from the model commands' or are its own (the message
// of a problem begins with "optimize: ").
bool readOptimizeOption(OptimizeRequest& request, const GivenOption& option,
                        std::optional<std::string>& problem);

}  // namespace rhombic
