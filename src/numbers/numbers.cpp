// The store into single precision with its overflow check, and the two-decimal rounding.
#include "numbers/numbers.hpp"

#include <cmath>

#include "numbers/run_failure.hpp"

namespace rhombic {

Single storeSingle(Extended value, CheckSite site) {
    if (std::fabs(value) >= singleOverflowAt) {   // would round past the largest Single?
        reportRunFailure(FailureCode::Overflow, site);
    }
    return static_cast<Single>(value);   // to nearest, ties to even; tiny values underflow silently
}

Extended roundTo2(Extended value) {
    // nearbyintl rounds in the current mode, to nearest with ties to even: 1762.5 -> 1762
    return std::nearbyintl(100.0L * value) / 100.0L;
}

}  // namespace rhombic
