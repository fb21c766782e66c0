// rhombic-calc's exit statuses, as the manual lists them: each named once here.
#pragma once

namespace rhombic {

inline constexpr int doneStatus = 0;
// an arithmetic failure, a model that fails a validity check or the average-gain test, an
// output that could not be written
inline constexpr int invalidStatus = 1;
// a usage error: an option or a value refused, an input outside its physical range, a deck
// too large for the engine
inline constexpr int usageStatus = 2;
inline constexpr int missingEngineStatus = 3;
// the engine failed or its output cannot be trusted
inline constexpr int engineFailedStatus = 4;
inline constexpr int stoppedStatus = 130;   // as a shell reports a run that Ctrl-C ended

}  // namespace rhombic
