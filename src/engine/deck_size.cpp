// A deck's segments read from its GW cards, and nec2c's memory for them.
#include "engine/deck_size.hpp"

#include <cctype>
#include <charconv>

namespace rhombic {
namespace {

constexpr std::uint64_t megabyte = 1024 * 1024;
// The fit: a fixed part, and 16 bytes (one complex double) a matrix element with a little
// to spare for the rest that grows with the square.
constexpr std::uint64_t fixedBytes = 4 * megabyte;
constexpr std::uint64_t bytesPerSegmentSquared = 17;

// The next blank-separated word of `line` from `at`, and `at` moved past it.
std::string_view nextWord(std::string_view line, std::size_t& at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == ',')) ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != ',') ++at;
    return line.substr(start, at - start);
}

}  // namespace

std::size_t deckSegments(std::string_view deck) {
    std::size_t segments = 0;
    while (!deck.empty()) {
        const std::size_t end = deck.find('\n');
        const std::string_view line = deck.substr(0, end);
        deck.remove_prefix(end == std::string_view::npos ? deck.size() : end + 1);
        std::size_t at = 0;
        if (nextWord(line, at) != "GW") continue;
        nextWord(line, at);   // the tag
        const std::string_view count = nextWord(line, at);
        std::size_t value = 0;
        const auto read = std::from_chars(count.data(), count.data() + count.size(), value);
        if (read.ec == std::errc() && read.ptr == count.data() + count.size()) segments += value;
    }
    return segments;
}

std::uint64_t engineBytes(std::size_t segments) {
    const auto n = static_cast<std::uint64_t>(segments);
    return fixedBytes + bytesPerSegmentSquared * n * n;
}

std::string megabytesText(std::uint64_t bytes) {
    return std::to_string((bytes + megabyte - 1) / megabyte) + " MB";
}

std::optional<std::string> deckRefusal(std::size_t segments, std::uint64_t budget) {
    const std::string size = std::to_string(segments) + " segments";
    if (segments > segmentLimit) {
        return size + ", over the limit of " + std::to_string(segmentLimit) + " segments";
    }
    const std::uint64_t bytes = engineBytes(segments);
    if (budget > 0 && bytes > budget) {
        return size + ", which take nec2c about " + megabytesText(bytes) +
               ", over the memory budget of " + megabytesText(budget);
    }
    return std::nullopt;
}

}  // namespace rhombic
