// The store into single precision with its overflow check, and the two-decimal rounding.
#include "numbers/numbers.hpp"

#include "numbers/run_failure.hpp"

namespace rhombic {

Single storeSingle(Extended value, CheckSite site) {
    if (abs(value) >= singleOverflowAt) {   // would round past the largest Single?
        reportRunFailure(FailureCode::Overflow, site);
    }
    return value.toSingle();   // to nearest, ties to even; tiny values underflow silently
}

Extended roundTo2(Extended value) {
    // to nearest with ties to even: 1762.5 -> 1762
    return roundToInteger(100 * value) / 100;
}

}  // namespace rhombic
