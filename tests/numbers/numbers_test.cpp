// The numeric model: the single-precision store and its overflow report, two-decimal rounding.
#include "numbers/numbers.hpp"

#include <gtest/gtest.h>

#include <cfloat>

#include "screen/console.hpp"
#include "screen/headless_terminal.hpp"
#include "support/extended_values.hpp"
#include "support/scripted_run.hpp"

namespace rhombic {
namespace {

struct StoreCase {
    Extended value;
    Single stored;
};

// Stores that succeed: to nearest, ties to even, tiny values silently to a denormal or 0.
TEST(StoreSingle, RoundsToNearestSingleUpToTheLargest) {
    const Extended tiniestTie = 0x1p-150_x;   // half the smallest denormal
    for (const StoreCase c : {
             StoreCase{0x1.ff933c78cdfad1a4p+127_x, 3.4e38f},   // 3.4e38
             StoreCase{widen(FLT_MAX), FLT_MAX},
             StoreCase{-widen(FLT_MAX), -FLT_MAX},
             StoreCase{nextDown(singleOverflowAt), FLT_MAX},
             StoreCase{-nextDown(singleOverflowAt), -FLT_MAX},
             StoreCase{0x1.4cccccccccccccccp+2_x, 5.2f},   // 5.2
             StoreCase{1.0_x + 0x1p-24_x, 1.0f},                  // tie: down to the even 1
             StoreCase{1.0_x + 3 * 0x1p-24_x, 1.0f + 0x1p-22f},   // tie: up to the even one
             StoreCase{0x1.244ce242c5560e1cp-153_x, 0.0f},   // 1e-46
             StoreCase{tiniestTie, 0.0f},
             StoreCase{nextUp(tiniestTie), 0x1p-149f},
             StoreCase{3 * tiniestTie, 0x1p-148f},
         }) {
        SCOPED_TRACE(testing::Message() << c.value.toDouble());
        HeadlessTerminal terminal;
        Console console(terminal);
        EXPECT_EQ(storeSingle(c.value, CheckSite::PepEntry), c.stored);
    }
}

// From (2 - 2^-24) * 2^127 up a store would round past the largest Single: the run ends.
TEST(StoreSingle, ReportsOverflowFromTheLimitUp) {
    for (const Extended value : {singleOverflowAt, -singleOverflowAt,
                                 0x1.074f8c4d3cd7afacp+128_x,    // 3.5e38
                                 0x1.7e43c8800759ba5ap+996_x,    // 1e300
                                 infinity}) {
        SCOPED_TRACE(testing::Message() << value.toDouble());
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
             RoundCase{18.625_x, 1862.0_x / 100.0_x},    // 1862.5 -> the even 1862
             RoundCase{17.875_x, 1788.0_x / 100.0_x},    // 1787.5 -> the even 1788
             RoundCase{17.625_x, 1762.0_x / 100.0_x},
             RoundCase{-18.625_x, -1862.0_x / 100.0_x},
             RoundCase{0x1.81b81d7dbf487fccp+5_x, 4821.0_x / 100.0_x},   // 48.2149
             RoundCase{0x1.a36e2eb1c432ca58p-14_x, 0.0_x},   // 0.0001
             RoundCase{1e25_x, 1e25_x},                 // far beyond any integer type
             RoundCase{-1e25_x, -1e25_x},
         }) {
        SCOPED_TRACE(testing::Message() << c.value.toDouble());
        EXPECT_EQ(roundTo2(c.value), c.rounded);
    }
}

}  // namespace
}  // namespace rhombic
