// The run failure report, reached from anywhere through the reporter that is bound.
#include "numbers/run_failure.hpp"

#include <cassert>
#include <cstdlib>

namespace rhombic {
namespace {
FailureReporter* boundReporter = nullptr;
}  // namespace

void bindFailureReporter(FailureReporter* reporter) { boundReporter = reporter; }

void reportRunFailure(FailureCode code, CheckSite site) {
    // a Console exists whenever a check can fail
    assert(boundReporter != nullptr);
    boundReporter->reportRunFailure(code, site);
    std::abort();   // a reporter that returned has broken its contract
}

}  // namespace rhombic
