// rhombic-calc path: from two places to the bearings and the take-off angles of the path's
// hop modes, in the chosen form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/calc.hpp"
#include "calc/commands/shared_options.hpp"
#include "path/path_plan.hpp"

namespace rhombic {

enum class PathOption { From, To, LongPath, LayerHeights, MinElevation };

// Sets what `option` with `value` gives in `path`; else the reason, to follow the quoted
// value in the message: "is not a position: ...".
std::optional<std::string> readPathOption(PathRequest& path, PathOption option,
                                          std::string_view value);

struct PathCommandRequest {
    PathRequest path;   // --from, --to, --long-path, --layer-heights, --min-elevation
    OutputFormat format = OutputFormat::Text;
    std::string outputPath;   // --output; "" for standard output
};

// The path of `request` in its format, for its output file; status 2 and a line when the two
// places are the same. A calculation failure throws CalculationFailed.
CalcRun runPath(const PathCommandRequest& request);

}  // namespace rhombic
