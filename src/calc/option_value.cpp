// An option's value: the program's own decimal form over the whole text, the value read by
// parseNumber, the store guarded so that a value too large is a problem of the option and
// never the run failure.
#include "calc/option_value.hpp"

#include "numbers/number_parse.hpp"
#include "numbers/run_failure.hpp"

namespace rhombic {

OptionValue readOptionValue(std::string_view text) {
    const DecimalForm form = scanDecimal(text);
    // the whole text one decimal: no blank, no text after it, digits after any exponent letter
    if (form.length == 0 || form.length != text.size() || form.exponentDigitsMissing) {
        return {0, ValueProblem::NotDecimal};
    }
    if (form.digitCount > maximumDecimalDigits) return {0, ValueProblem::TooManyDigits};
    if (form.negative || form.digits == 0) return {0, ValueProblem::NotPositive};
    const Extended value = parseNumber(text);
    if (!(value > 0)) {
        // parseNumber gives 0 past its exponent range: far above or below any Single
        const bool above = form.exponent - form.fractionDigits > 0;
        return {0, above ? ValueProblem::TooLarge : ValueProblem::StoresAsZero};
    }
    if (value >= singleOverflowAt) return {0, ValueProblem::TooLarge};
    const Single stored = storeSingle(value, CheckSite::OptionValue);
    if (!(stored > 0.0f)) return {0, ValueProblem::StoresAsZero};
    return {stored, ValueProblem::None};
}

}  // namespace rhombic
