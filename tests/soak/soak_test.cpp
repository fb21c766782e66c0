// Long runs keep a fixed amount of heap: the bytes in use at the same prompt are the same after
// 1 000 and 10 000 calculations, and after 100 and 1 000 termination restarts, and a run gives
// back at its end everything it took.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

#include "heap_counter.hpp"
#include "soak_run.hpp"

namespace rhombic {
namespace {

// Notes the heap bytes in use when given rounds are complete; allocates nothing while it runs.
class HeapWatch : public SoakTerminal {
public:
    HeapWatch(SoakPlan plan, std::size_t earlyRestarts, std::size_t earlyCalculations)
        : SoakTerminal(plan), earlyRestarts_(earlyRestarts), earlyCalculations_(earlyCalculations),
          plan_(plan) {}

    std::optional<std::size_t> afterEarlyRestarts;
    std::optional<std::size_t> afterAllRestarts;
    std::optional<std::size_t> afterEarlyCalculations;
    std::optional<std::size_t> afterAllCalculations;

protected:
    void roundDone(SoakPhase phase, std::size_t done) override {
        if (phase == SoakPhase::TerminationRestarts) {
            if (done == earlyRestarts_) afterEarlyRestarts = heapBytesInUse();
            if (done == plan_.terminationRestarts) afterAllRestarts = heapBytesInUse();
        } else {
            if (done == earlyCalculations_) afterEarlyCalculations = heapBytesInUse();
            if (done == plan_.calculations) afterAllCalculations = heapBytesInUse();
        }
    }

private:
    std::size_t earlyRestarts_;
    std::size_t earlyCalculations_;
    SoakPlan plan_;
};

TEST(Soak, HeapInUseStaysFlatOverLongRuns) {
    const std::size_t before = heapBytesInUse();
    {
        HeapWatch run(SoakPlan{1000, 10000}, 100, 1000);
        const std::size_t withTerminal = heapBytesInUse();
        const bool ended = runSoak(run);
        const std::size_t afterRun = heapBytesInUse();
        // Nothing above allocates once the run has begun; gtest's messages come after.
        ASSERT_TRUE(ended) << "the run did not end with its closing \"n\"";
        EXPECT_EQ(run.misplacedRounds(), 0u) << "rounds that did not end at their prompt";
        ASSERT_TRUE(run.afterEarlyRestarts && run.afterAllRestarts && run.afterEarlyCalculations &&
                    run.afterAllCalculations)
            << "a measuring point was never reached";
        EXPECT_EQ(*run.afterAllRestarts, *run.afterEarlyRestarts) << "after 100 and 1 000 restarts";
        EXPECT_EQ(*run.afterAllCalculations, *run.afterEarlyCalculations)
            << "after 1 000 and 10 000 calculations";
        EXPECT_EQ(afterRun, withTerminal) << "the ended run gave back all it took";
    }
    EXPECT_EQ(heapBytesInUse(), before);
}

}  // namespace
}  // namespace rhombic
