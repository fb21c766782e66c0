// What a NEC-2 deck asks of the engine before it runs: its segment count, and the memory
// nec2c takes for that many segments (the fit of bench/README.md's measurements: the
// interaction matrix, N x N complex doubles, and a few megabytes besides).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rhombic {

// The most segments a deck may have: nec2c takes about 1.6 GB and a quarter of an hour for it
// on a fast machine (bench/README.md).
inline constexpr std::size_t segmentLimit = 10000;

// The segments of `deck`: the sum of its GW cards' segment counts (the third field).
std::size_t deckSegments(std::string_view deck);

// The peak memory nec2c takes for a deck of `segments`, in bytes, rounded up a little.
std::uint64_t engineBytes(std::size_t segments);

// Why a deck of `segments` cannot be run within `budget` bytes (0: no budget): more
// segments than segmentLimit, or more memory than the budget: "8010 segments, which take
// nec2c about 1030 MB, over the memory budget of 900 MB". None when it can run.
std::optional<std::string> deckRefusal(std::size_t segments, std::uint64_t budget);

// "1030 MB": a count of bytes in whole megabytes (of 2^20 bytes), rounded up.
std::string megabytesText(std::uint64_t bytes);

}  // namespace rhombic
