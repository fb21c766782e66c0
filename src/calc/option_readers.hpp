// The readers of the options' values, each group by one reader: a value's problem named,
// the output's form, the model commands' own options (the band list, the elevations, the
// engine and its limits, --feet, --plot), the real site's, and optimize's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/arguments.hpp"
#include "calc/option_line.hpp"
#include "calc/option_value.hpp"

namespace rhombic {

std::string_view problemText(ValueProblem problem);

std::optional<OutputFormat> formatNamed(std::string_view name);

// The options of the model commands alone: sets what `option` gives in `request` and says
// whether it was one of them; `problem` the message when its value is none it can take.
bool applyModelOption(ParsedLine& request, const GivenOption& option,
                      std::optional<std::string>& problem);

// The real site's options: sets what `option` gives in `request` and says whether it was
// one of them; `problem` the message when its value is none it can take.
bool applySiteOption(ParsedLine& request, const GivenOption& option,
                     std::optional<std::string>& problem);

// The options of optimize that differ from the model commands' or are its own: sets what
// `option` gives in `request` and says whether it was one of them; `problem` the message
// when its value is none it can take.
bool applyOptimizeOption(ParsedLine& request, const GivenOption& option,
                         std::optional<std::string>& problem);

}  // namespace rhombic
