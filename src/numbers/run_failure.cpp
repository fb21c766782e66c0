// The run failure report, reached from anywhere through the reporter that is bound.
#include "numbers/run_failure.hpp"

#include <cassert>
#include <cstdlib>

namespace rhombic {
namespace {
FailureReporter* boundReporter = nullptr;
}  // namespace

ReporterBinding::ReporterBinding(FailureReporter& reporter)
    : reporter_(reporter), previous_(boundReporter) {
    boundReporter = &reporter_;
}

ReporterBinding::~ReporterBinding() {
    // the binding made last ends first
    assert(boundReporter == &reporter_);
    boundReporter = previous_;
}

void reportRunFailure(FailureCode code, CheckSite site) {
    // a Console exists whenever a check can fail
    assert(boundReporter != nullptr);
    boundReporter->reportRunFailure(code, site);
    std::abort();   // a reporter that returned has broken its contract
}

}  // namespace rhombic
