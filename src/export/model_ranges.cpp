// The ranges' one message.
#include "export/model_ranges.hpp"

#include "export/real_text.hpp"

namespace rhombic {

std::optional<std::string> outsideRange(const ModelRange& range, Single value,
                                        std::string_view option) {
    // Only the lowest value can be excluded: a height of 0 is refused and a wire diameter of 0.1
    // accepted, while the highest always passes, as 300 does for height.
    const bool aboveLowest = range.lowestIncluded ? value >= range.lowest : value > range.lowest;
    if (aboveLowest && value <= range.highest) return std::nullopt;
    // An empty `option` falls back to the range's own name for the message.
    const std::string name(option.empty() ? range.option : option);
    return name + ": '" + shortestText(value) + "' is outside " + shortestText(range.lowest) +
           " to " + shortestText(range.highest) + " " + std::string(range.unit) +
           (range.lowestIncluded ? "" : " (above " + shortestText(range.lowest) + ")") + ": " +
           std::string(range.reason);
}

}  // namespace rhombic
