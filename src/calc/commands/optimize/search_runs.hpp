// What optimize's quick runs need, and its figures as named fields.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "export/calculation.hpp"
#include "export/nec_deck.hpp"
#include "model/figures.hpp"
#include "model/nec_output.hpp"
#include "model/rhombus_goal.hpp"

namespace rhombic {

// Thrown where the engine cannot run or its output cannot be read: no figure is made up.
struct EngineProblem {
    std::string message;
};

// One figure as a named field and as a line of the text: "peak_dbi", "peak gain (dBi)".
struct FigureField {
    std::string name;
    std::string label;
    std::string text;     // for the text: the digits the figure supports, "infinite" for an
                          // SWR without end
    std::string record;   // for JSON and CSV, as model's records: 6 significant digits, a
                          // share as a fraction, true or false; "" for a value that is not
                          // finite
};

// Every figure a model reports, in the order the text shows them. With `resistors` (the
// network's count, the PEP and each one's rating) also what each resistor takes.
using ResistorRating = TerminationRating;
std::vector<FigureField> figureFields(const ModelFigures& figures,
                                      const std::optional<ResistorRating>& resistors);

// The path goal read from a model's `output`: the goal over all of `modes` (path_goal_dbi),
// then the mean gain on the axis over each mode's elevations (mode_3F2_dbi); "-" and no
// record where the output lacks a gain. Precondition: modes not empty.
std::vector<FigureField> pathGoalFields(const NecOutput& output, std::span<const GoalMode> modes);

}  // namespace rhombic
