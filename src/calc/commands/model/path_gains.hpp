// model --from --to: the path's modes added to the model, and the gain on the axis (the
// antenna taken as aimed along the path) at each mode's elevations.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/commands/model/model_request.hpp"
#include "export/records.hpp"
#include "model/figures.hpp"
#include "path/path_plan.hpp"

namespace rhombic {

// The path of a model request; none without --from and --to.
std::optional<PathPlan> modelPath(const ModelSubject& request);

// The elevations the model adds for `plan`: for each mode the low and the high end of its
// range within the window (equal for an E mode), in the order of the modes.
std::vector<double> pathModeElevations(const ModelRequest& request, const PathPlan& plan);

// The path, then a line a mode: "  3F2    2.0 to 7.0 deg   12.31 to 15.02 dBi". The gains
// are the figures' rows after the request's own elevations.
std::vector<std::string> pathGainLines(const ModelRequest& request, const PathPlan& plan,
                                       const ModelFigures& figures);

// The path's record (path) and its modes with their gains (path_modes: the mode's fields
// with its range within the window, low_axis_dbi, high_axis_dbi; none without figures).
void addPathFields(Record& record, const ModelRequest& request, const PathPlan& plan,
                   const ModelFigures* figures);

}  // namespace rhombic
