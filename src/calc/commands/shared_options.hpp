// The option groups that several commands take, each read by one reader: the output's form
// and file, the real site, the engine and its limits, the resistors of the termination.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "numbers/numbers.hpp"
#include "termination/buildable_network.hpp"

namespace rhombic {

enum class OutputFormat { Text, Json, Csv };

// The real site of design and plan: an outline from a file, or the plain site's rectangle
// laid at a bearing; the rhombus's bearing, margin and stake-out. Off when none is given.
struct SiteOptions {
    std::string file;                       // --site: GeoJSON or CSV; empty: the rectangle
    std::optional<Single> siteBearingDeg;   // --site-bearing: the rectangle's length
    std::optional<Single> axisBearingDeg;   // --axis-bearing: toward the target
    Single toleranceDeg = 0;                // --bearing-tolerance
    Single marginM = 0;                     // --margin
    // --origin: the reference corner on the map; in double, as GeographicLib takes it (a
    // Single would place it to half a metre)
    std::optional<std::pair<double, double>> originLatLonDeg;
    std::string stakeoutPath;               // --stakeout
    std::string stakeoutFormat;             // --stakeout-format; empty: from the extension
    bool given = false;                     // any of these: the real site's path
};

// The NEC-2 engine a command runs and the limits of each run.
struct EngineOptions {
    std::string path;                      // --engine; empty: nec2c on PATH
    std::uint64_t memoryBudgetBytes = 0;   // --memory-budget; 0: a share of the memory available
    std::int64_t timeoutMs = 0;            // --engine-timeout; 0: the default
};

// The transmitter's PEP and one resistor's rating (--pep, --resistor-watts), and the series
// of the networks built of them (--series).
struct ResistorOptions {
    Single pepWatts = 0;
    Single resistorWatts = 0;
    ResistorSeries series = ResistorSeries::E24;
};

}  // namespace rhombic
