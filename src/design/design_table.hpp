// The built-in design table: leg angle and gains for 9 to 55 quarter waves per side.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "numbers/numbers.hpp"

namespace rhombic {

struct DesignRow {
    int quarterWaves;
    Single legAngleDeg;
    Single gainUnterminatedDb;
    Single gainTerminatedDb;
};

// One row for each odd count of quarter waves per side from 9 to 55. Each value is the
// Single nearest its decimal: 5.2f is held as 5.19999980926513671875.
inline constexpr std::array<DesignRow, 24> designTable{{
    // quarterWaves, legAngleDeg, gainUnterminatedDb, gainTerminatedDb
    { 9, 104.0f,  5.2f,   9.0f},
    {11,  94.0f,  6.5f,  10.0f},
    {13,  86.0f,  7.2f,  11.0f},
    {15,  80.0f,  7.8f,  12.0f},
    {17,  74.0f,  8.3f,  12.5f},
    {19,  70.0f,  8.8f,  13.0f},
    {21,  67.0f,  9.2f,  13.5f},
    {23,  64.0f,  9.6f,  14.0f},
    {25,  61.0f, 10.0f,  14.5f},
    {27,  58.0f, 10.3f,  15.0f},
    {29,  56.0f, 10.6f,  15.5f},
    {31,  54.0f, 10.9f,  16.0f},
    {33,  52.0f, 11.2f,  16.25f},
    {35,  50.0f, 11.4f,  16.5f},
    {37,  49.0f, 11.6f,  16.75f},
    {39,  48.0f, 11.8f,  17.125f},
    {41,  47.0f, 12.0f,  17.25f},
    {43,  46.5f, 12.1f,  17.625f},
    {45,  46.0f, 12.2f,  17.75f},
    {47,  45.5f, 12.3f,  17.875f},
    {49,  45.0f, 12.35f, 18.0f},
    {51,  44.5f, 12.4f,  18.125f},
    {53,  44.0f, 12.45f, 18.25f},
    {55,  43.5f, 12.5f,  18.625f},
}};

// Keys odd from 9 to 55 in steps of 2; down the table the leg angle falls strictly and
// both gains rise strictly.
constexpr bool keysAscendAngleFallsGainsRise(const std::array<DesignRow, 24>& table) {
    if (table.front().quarterWaves != 9 || table.back().quarterWaves != 55) return false;
    for (std::size_t at = 1; at < table.size(); ++at) {
        const DesignRow& before = table[at - 1];
        const DesignRow& row = table[at];
        if (row.quarterWaves != before.quarterWaves + 2) return false;
        if (!(row.legAngleDeg < before.legAngleDeg)) return false;
        if (!(row.gainUnterminatedDb > before.gainUnterminatedDb)) return false;
        if (!(row.gainTerminatedDb > before.gainTerminatedDb)) return false;
    }
    return true;
}
static_assert(keysAscendAngleFallsGainsRise(designTable));

// The row whose key equals `quarterWaves` exactly; none for any other value (57, 7, 10.5).
std::optional<DesignRow> findDesignRow(Single quarterWaves);

}  // namespace rhombic
