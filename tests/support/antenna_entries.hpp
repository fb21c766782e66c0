// A Worksheet with only the antenna screen's three entries filled in: what the quarter-wave
// search needs, for tests and benchmarks that run it on its own.
#pragma once

#include "numbers/numbers.hpp"
#include "sheet/worksheet.hpp"

namespace rhombic {

inline Worksheet antennaEntries(Single frequencyMHz, Single maxWidthM, Single maxLengthM) {
    Worksheet sheet;
    sheet.frequencyMHz = frequencyMHz;
    sheet.maxWidthM = maxWidthM;
    sheet.maxLengthM = maxLengthM;
    return sheet;
}

}  // namespace rhombic
