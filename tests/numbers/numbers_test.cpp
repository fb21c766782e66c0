// The numeric model: the single-precision store and its overflow report, two-decimal rounding.
#include "numbers/numbers.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "screen/console.hpp"
#include "terminal/headless_terminal.hpp"
#include "support/scripted_run.hpp"

namespace rhombic {
namespace {

struct StoreCase {
    Extended value;
    Single stored;
};

// Stores that succeed: to nearest, ties to even, tiny values silently to a denormal or 0.
TEST(StoreSingle, RoundsToNearestSingleUpToTheLargest) {
    const Extended tiniestTie = 0x1p-150L;   // half the smallest denormal
    for (const StoreCase c : {
             StoreCase{3.4e38L, 3.4e38f},
             StoreCase{widen(FLT_MAX), FLT_MAX},
             StoreCase{-static_cast<Extended>(FLT_MAX), -FLT_MAX},
             StoreCase{std::nextafter(singleOverflowAt, 0.0L), FLT_MAX},
             StoreCase{-std::nextafter(singleOverflowAt, 0.0L), -FLT_MAX},
             StoreCase{5.2L, 5.2f},
             StoreCase{1.0L + 0x1p-24L, 1.0f},                  // tie: down to the even 1
             StoreCase{1.0L + 3 * 0x1p-24L, 1.0f + 0x1p-22f},   // tie: up to the even one
             StoreCase{1e-46L, 0.0f},
             StoreCase{tiniestTie, 0.0f},
             StoreCase{std::nextafter(tiniestTie, 1.0L), 0x1p-149f},
             StoreCase{3 * tiniestTie, 0x1p-148f},
         }) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(c.value));
        HeadlessTerminal terminal;
        Console console(terminal);
        EXPECT_EQ(storeSingle(c.value, CheckSite::PepEntry), c.stored);
    }
}

// From (2 - 2^-24) * 2^127 up a store would round past the largest Single: the run ends.
TEST(StoreSingle, ReportsOverflowFromTheLimitUp) {
    for (const Extended value : {singleOverflowAt, -singleOverflowAt, 3.5e38L, 1e300L,
                                 std::numeric_limits<Extended>::infinity()}) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(value));
        HeadlessTerminal terminal;
        Console console(terminal);
        console.moveCursor(8, 40, CheckSite::PromptMove);
        const RunStop stop = runHeadless([&] { storeSingle(value, CheckSite::PepEntry); });
        EXPECT_TRUE(stop.ended) << "the store returned";
        EXPECT_EQ(stop.exitStatus, 0);
        EXPECT_EQ(trimmedRow(terminal.frame(), 9), "Error 6  at pgm-ctr: 120");
    }
}

struct RoundCase {
    Extended value;
    Extended rounded;
};

TEST(RoundTo2, RoundsHundredthsToNearestWithTiesToEven) {
    for (const RoundCase c : {
             RoundCase{18.625L, 1862.0L / 100.0L},    // 1862.5 -> the even 1862
             RoundCase{17.875L, 1788.0L / 100.0L},    // 1787.5 -> the even 1788
             RoundCase{17.625L, 1762.0L / 100.0L},
             RoundCase{-18.625L, -1862.0L / 100.0L},
             RoundCase{48.2149L, 4821.0L / 100.0L},
             RoundCase{0.0001L, 0.0L},
             RoundCase{1e25L, 1e25L},                 // far beyond any integer type
             RoundCase{-1e25L, -1e25L},
         }) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(c.value));
        EXPECT_EQ(roundTo2(c.value), c.rounded);
    }
}

}  // namespace
}  // namespace rhombic
