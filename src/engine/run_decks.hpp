// The decks run side by side: never more engines at once than the jobs, nor more than the
// memory budget holds by each deck's estimated need, in deck order, each run's result kept
// at its deck's place. Used by model, pattern, optimize and the page's native tests alike.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"

namespace rhombic {

struct RunLimits {
    int jobs = 1;                           // engines at once, at least one
    std::uint64_t memoryBudget = 0;         // bytes the engines running may take; 0: no bound
    const std::atomic<bool>* stop = nullptr;   // once set, no deck starts (they end Stopped)
    // The last `ahead` decks are run ahead of need: one starts only where every deck before
    // it has started and an engine is free, and none once every deck before them has ended
    // (those not started end Stopped, "not run").
    std::size_t ahead = 0;
    // After each run ends: how many have, of how many; called from one thread at a time.
    std::function<void(std::size_t done, std::size_t total)> progress;
};

// Whether a deck needing `bytes` may start beside runs that take `held` bytes now, within
// `budget` (0: no bound): it fits, or nothing runs (a deck alone always starts; decks over
// the whole budget are refused before).
bool fitsBeside(std::uint64_t held, std::uint64_t bytes, std::uint64_t budget);

// Runs every deck on `engine` within `limits`, starting them in order, and hands each
// result to `take` (from the thread that ran it; each index once) as its run ends. A deck
// whose need (engineBytes of its segments) is over the whole budget is not run: Refused.
// Nothing a run throws leaves a worker thread: an engine's exception is its deck's Failed
// result, and the first exception `take` throws is thrown again once every run has ended.
// When fewer threads can be started than the jobs, the decks run on those there are.
void runDecks(Engine& engine, std::span<const std::string_view> decks, const RunLimits& limits,
              const std::function<void(std::size_t index, EngineResult result)>& take);

// The same, the results in deck order.
std::vector<EngineResult> runDecks(Engine& engine, std::span<const std::string_view> decks,
                                   const RunLimits& limits);

}  // namespace rhombic
