// The Worksheet: every value one run keeps. Plain data; no behaviour but the reset.
#pragma once

#include "numbers/numbers.hpp"

namespace rhombic {

// The quarter-wave search's one-letter state.
enum class SearchFlag : char {
    Growing = '\0',       // "": every side length tried so far fitted
    Over = 'O',           // "O": this pass exceeded the width or the length
    SteppedBack = 'Y',    // "Y": stepped back by 2 after an excess
    UpperBound = 'U',     // "U": went past 55 and was set back to 55
};

struct Worksheet {
    // entries
    Single pepWatts = 0;
    Single resistorWatts = 0;
    Single frequencyMHz = 0;
    Single maxWidthM = 0;
    Single maxLengthM = 0;
    // termination network
    Single resistorCount = 0;
    Single resistorsPerString = 0;
    Single resistorOhms = 0;
    Single totalOhms = 0;
    // design
    Single quarterWaves = 0;
    Single quarterWaveM = 0;
    Single sideLengthM = 0;
    Single legAngleDeg = 0;
    Single gainUnterminatedDb = 0;
    Single gainTerminatedDb = 0;
    Single antennaWidthM = 0;
    Single antennaLengthM = 0;
    SearchFlag searchFlag = SearchFlag::Growing;

    bool operator==(const Worksheet&) const = default;
};

// Every number back to 0 and the search flag to "": nothing outside the sheet is touched.
inline void resetVariables(Worksheet& sheet) { sheet = Worksheet{}; }

}  // namespace rhombic
