// The decks' scheduler on fixed figures: decks of given segment counts on an engine that
// only counts how many run at once, so no memory and no process is needed.
#include "engine/run_decks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/deck_size.hpp"

namespace rhombic {
namespace {

using namespace std::chrono_literals;

// A deck of `segments` segments in one wire; its first line names it.
std::string deckOf(std::size_t segments, const std::string& name) {
    return "CM " + name + "\nCE\nGW 1 " + std::to_string(segments) + " 0 0 10 0 10 10 0.001\nGE 0\nEN\n";
}

// Answers each deck with its name, and keeps the most that ran at once. A run waits (a
// second at most) until `together` run, so that the most allowed are reached on a slow
// machine too.
class CountingEngine final : public Engine {
public:
    explicit CountingEngine(int together = 1) : together_(together) {}

    EngineResult run(std::string_view deck) override {
        {
            std::unique_lock<std::mutex> hold(lock_);
            most_ = std::max(most_, ++running_);
            changed_.notify_all();
            changed_.wait_for(hold, 1s, [&] { return running_ >= together_; });
        }
        std::this_thread::sleep_for(5ms);
        {
            const std::lock_guard<std::mutex> hold(lock_);
            --running_;
            ++runs_;
        }
        if (deck.find("throw") != std::string_view::npos) throw std::runtime_error("no folder");
        return {EngineOutcome::Done, std::string(deck.substr(3, deck.find('\n') - 3)), {}};
    }
    int most() {
        const std::lock_guard<std::mutex> hold(lock_);
        return most_;
    }
    int runs() {
        const std::lock_guard<std::mutex> hold(lock_);
        return runs_;
    }

private:
    const int together_;
    std::mutex lock_;
    std::condition_variable changed_;
    int running_ = 0;
    int most_ = 0;
    int runs_ = 0;
};

TEST(RunDecks, FitsBesideTheRunsGoingOn) {
    struct Case {
        std::uint64_t held, bytes, budget;
        bool fits;
    };
    const Case cases[] = {
        {0, 500, 1000, true},       // alone within the budget
        {500, 500, 1000, true},     // exactly to the budget
        {600, 500, 1000, false},    // past it: waits
        {0, 5000, 1000, true},      // alone it always starts (the too large are refused before)
        {9000, 9000, 0, true},      // no budget: the jobs alone bound the runs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.held) + " + " + std::to_string(c.bytes));
        EXPECT_EQ(fitsBeside(c.held, c.bytes, c.budget), c.fits);
    }
}

// The engines at once: never more than the jobs, nor than the budget holds by the decks'
// needs; the results in deck order whatever order they end in.
TEST(RunDecks, AsManyAtOnceAsTheJobsAndTheBudgetAllow) {
    struct Case {
        int jobs;
        std::size_t segments;
        std::uint64_t budgetDecks;   // the budget, in decks of that size (0: none)
        int most;
    };
    const Case cases[] = {
        {3, 1000, 0, 3},     // the jobs alone
        {16, 1000, 2, 2},    // two decks' worth of memory
        {16, 4000, 4, 4},
        {2, 1000, 5, 2},     // the jobs, under a larger budget
        {1000, 100, 0, 12},  // more jobs than decks: one a deck
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.jobs) + " jobs, budget of " + std::to_string(c.budgetDecks));
        std::vector<std::string> decks;
        for (int n = 0; n < 12; ++n) decks.push_back(deckOf(c.segments, "deck " + std::to_string(n)));
        const std::vector<std::string_view> views(decks.begin(), decks.end());
        CountingEngine engine(c.most);
        RunLimits limits;
        limits.jobs = c.jobs;
        limits.memoryBudget = c.budgetDecks * engineBytes(c.segments);
        std::vector<std::size_t> progress;
        limits.progress = [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, 12u);
            progress.push_back(done);
        };
        const std::vector<EngineResult> results = runDecks(engine, views, limits);
        EXPECT_EQ(engine.most(), c.most);
        ASSERT_EQ(results.size(), 12u);
        for (std::size_t n = 0; n < results.size(); ++n) {
            EXPECT_EQ(results[n].text, "deck " + std::to_string(n));
        }
        EXPECT_EQ(progress.size(), 12u);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    }
}

// A deck over the whole budget is never run; those beside it are. An engine that throws
// gives its deck's failure, not a crash.
TEST(RunDecks, RefusesWhatIsOverTheBudgetAndKeepsEveryError) {
    const std::vector<std::string> decks{deckOf(100, "small"), deckOf(8010, "large"),
                                         deckOf(100, "throw")};
    const std::vector<std::string_view> views(decks.begin(), decks.end());
    CountingEngine engine;
    RunLimits limits;
    limits.jobs = 4;
    limits.memoryBudget = 900ull * 1024 * 1024;
    const std::vector<EngineResult> results = runDecks(engine, views, limits);
    EXPECT_EQ(engine.runs(), 2);
    EXPECT_EQ(results[0].outcome, EngineOutcome::Done);
    EXPECT_EQ(results[1].outcome, EngineOutcome::Refused);
    EXPECT_EQ(results[1].message, "8010 segments, which take nec2c about 1045 MB, over the memory budget of 900 MB");
    EXPECT_EQ(results[2].outcome, EngineOutcome::Failed);
    EXPECT_EQ(results[2].message, "the engine could not be run: no folder");
}

// Once the stop is set no deck starts: those left end Stopped, in order.
TEST(RunDecks, TheStopLeavesTheRestUnrun) {
    std::vector<std::string> decks;
    for (int n = 0; n < 8; ++n) decks.push_back(deckOf(10, "deck " + std::to_string(n)));
    const std::vector<std::string_view> views(decks.begin(), decks.end());
    CountingEngine engine;
    std::atomic<bool> stop = false;
    RunLimits limits;
    limits.jobs = 1;
    limits.stop = &stop;
    limits.progress = [&](std::size_t done, std::size_t) {
        if (done == 3) stop = true;
    };
    const std::vector<EngineResult> results = runDecks(engine, views, limits);
    EXPECT_EQ(engine.runs(), 3);
    for (std::size_t n = 0; n < results.size(); ++n) {
        EXPECT_EQ(results[n].outcome, n < 3 ? EngineOutcome::Done : EngineOutcome::Stopped) << n;
    }
}

// The decks run ahead start only on an engine the others leave idle: never with one job, nor
// where none is needed; with more jobs than decks needed, they take the spare engines.
TEST(RunDecks, RunsAheadOnlyOnIdleEngines) {
    std::vector<std::string> decks;
    for (int n = 0; n < 6; ++n) decks.push_back(deckOf(10, "deck " + std::to_string(n)));
    const std::vector<std::string_view> views(decks.begin(), decks.end());
    struct Case {
        int jobs;
        std::size_t ahead;
        int together;   // the engine waits until so many run (a second at most)
        std::vector<EngineOutcome> outcomes;
    };
    const EngineOutcome done = EngineOutcome::Done;
    const EngineOutcome unrun = EngineOutcome::Stopped;
    for (const Case& c : std::vector<Case>{
             {1, 3, 1, {done, done, done, unrun, unrun, unrun}},
             {4, 6, 1, {unrun, unrun, unrun, unrun, unrun, unrun}},
             // two needed on six engines: the four ahead start beside them
             {6, 4, 6, {done, done, done, done, done, done}},
         }) {
        SCOPED_TRACE(c.jobs);
        CountingEngine engine(c.together);
        RunLimits limits;
        limits.jobs = c.jobs;
        limits.ahead = c.ahead;
        const std::vector<EngineResult> results = runDecks(engine, views, limits);
        for (std::size_t n = 0; n < results.size(); ++n) {
            EXPECT_EQ(results[n].outcome, c.outcomes[n]) << n;
        }
    }
}

// What the caller's take throws leaves no worker thread: it is thrown again at the end,
// after every run.
TEST(RunDecks, WhatTheTakerThrowsComesBackAfterTheRuns) {
    std::vector<std::string> decks;
    for (int n = 0; n < 6; ++n) decks.push_back(deckOf(10, "deck " + std::to_string(n)));
    const std::vector<std::string_view> views(decks.begin(), decks.end());
    CountingEngine engine;
    RunLimits limits;
    limits.jobs = 3;
    EXPECT_THROW(runDecks(engine, views, limits,
                          [](std::size_t index, EngineResult) {
                              if (index == 2) throw std::runtime_error("unreadable");
                          }),
                 std::runtime_error);
    EXPECT_EQ(engine.runs(), 6);
}

TEST(DeckSize, SegmentsAndTheirMemory) {
    EXPECT_EQ(deckSegments("CM GW 1 99\nCE\nGW 1 1 0 0 0 0 0 1 .001\nGW 2 65 0 0 1 0 0 2 .001\n"
                           "GW,3,40,0,0,2,0,0,3,.001\nGE 1\nEN\n"),
              106u);
    EXPECT_EQ(deckSegments("CE\nEN"), 0u);
    // at least what nec2c was measured to take (bench/README.md), within a tenth above it
    struct Measured {
        std::size_t segments;
        std::uint64_t peakKb;
    };
    for (const Measured m : {Measured{202, 3056}, Measured{1602, 42960}, Measured{4002, 253968},
                             Measured{8002, 1005088}}) {
        SCOPED_TRACE(m.segments);
        EXPECT_GE(engineBytes(m.segments), m.peakKb * 1024);
        EXPECT_LE(engineBytes(m.segments), m.peakKb * 1024 * 11 / 10 + 4 * 1024 * 1024);
    }
    EXPECT_EQ(deckRefusal(10000, 0), std::nullopt);
    EXPECT_EQ(deckRefusal(10001, 0), "10001 segments, over the limit of 10000 segments");
    EXPECT_EQ(deckRefusal(100, 1024 * 1024), "100 segments, which take nec2c about 5 MB, over the memory budget of 1 MB");
}

}  // namespace
}  // namespace rhombic
