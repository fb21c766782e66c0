// The built-in design table: leg angle and gains for 9 to 55 quarter waves per side.
#pragma once

#include <array>
#include <optional>

#include "console/numbers.hpp"

namespace rhombic {

struct DesignRow {
    int quarterWaves;
    Single legAngleDeg;
    Single gainUnterminatedDb;
    Single gainTerminatedDb;
};

// The row whose key equals `quarterWaves` exactly; none for any other value (57, 7, 10.5).
std::optional<DesignRow> findDesignRow(Single quarterWaves);

}  // namespace rhombic
