// The run failure report, reached from anywhere through the console that is bound.
#include "console/run_failure.hpp"

#include <cassert>

#include "console/console.hpp"

namespace rhombic {
namespace {
Console* failureConsole = nullptr;
}  // namespace

void bindFailureConsole(Console* console) { failureConsole = console; }

void reportRunFailure(FailureCode code, CheckSite site) {
    // a Console exists whenever a check can fail
    assert(failureConsole != nullptr);
    failureConsole->reportRunFailure(code, site);
}

}  // namespace rhombic
