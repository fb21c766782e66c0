// The two calculations run for a script: the same Worksheet and code as the screens, with
// an arithmetic failure thrown to the caller instead of reported on a screen.
#pragma once

#include "design/quarter_wave_search.hpp"
#include "numbers/run_failure.hpp"
#include "sheet/worksheet.hpp"
#include "termination/termination.hpp"

namespace rhombic {

// Thrown by a ThrowingReporter: the failure that the screens would report.
struct CalculationFailed {
    FailureCode code;
    CheckSite site;
};

// While it exists, every run failure throws CalculationFailed.
class ThrowingReporter final : public FailureReporter {
public:
    ThrowingReporter() = default;
    ThrowingReporter(const ThrowingReporter&) = delete;
    ThrowingReporter& operator=(const ThrowingReporter&) = delete;
    [[noreturn]] void reportRunFailure(FailureCode code, CheckSite site) override {
        throw CalculationFailed{code, site};
    }

private:
    ReporterBinding binding_{*this};
};

struct DesignResult {
    Worksheet sheet;
    SearchOutcome outcome;
    bool searched = true;   // false: a rhombus given by side and angle, with no site
};

struct TerminationResult {
    Worksheet sheet;
    NetworkOutcome outcome;
};

// The quarter-wave search on a fresh Worksheet. Precondition: all three values > 0.
DesignResult calculateDesign(Single frequencyMHz, Single maxWidthM, Single maxLengthM);

// A rhombus given by its side and leg angle at `frequencyMHz`, on a fresh Worksheet: the
// quarter wave, the side in quarter waves, the width and the length as the search reckons
// them; no site, so the outcome is Fitted. Precondition: all three values > 0.
DesignResult calculateGivenRhombus(Single frequencyMHz, Single sideM, Single legAngleDeg);

// The termination network on a fresh Worksheet. Precondition: both values > 0.
TerminationResult calculateTermination(Single pepWatts, Single resistorWatts);

// The leg wire as the results screen shows it, stored as a Single; a side too long to
// double is the overflow failure.
Single legWireM(const Worksheet& sheet);

}  // namespace rhombic
