// The workers take the decks in order under one lock, which also guards the memory held by
// the runs going on; a deck that does not fit waits, and the decks behind it wait with it,
// until enough runs have ended.
#include "engine/run_decks.hpp"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/deck_size.hpp"

namespace rhombic {
namespace {

class DeckQueue {
public:
    DeckQueue(std::span<const std::string_view> decks, const RunLimits& limits)
        : limits_(limits), needed_(decks.size() - std::min(limits.ahead, decks.size())) {
        needs_.reserve(decks.size());
        for (std::string_view deck : decks) needs_.push_back(engineBytes(deckSegments(deck)));
    }

    // The next deck to run, once it fits; none when no deck is left or the stop is set.
    std::optional<std::size_t> take() {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            if (next_ >= needs_.size() || stopped()) return std::nullopt;
            if (next_ >= needed_ && neededDone_ == needed_) return std::nullopt;   // no need
            const std::uint64_t need = needs_[next_];
            if (overBudget(next_)) return next_++;   // refused at once, holds nothing
            if (fitsBeside(held_, need, limits_.memoryBudget)) {
                held_ += need;
                return next_++;
            }
            // woken by a run's end; now and then to see the stop flag
            changed_.wait_for(hold, std::chrono::milliseconds(100));
        }
    }

    // The decks never started because of the stop: from the first not taken.
    std::size_t firstLeft() const {
        const std::lock_guard<std::mutex> hold(lock_);
        return next_;
    }

    void finished(std::size_t index) {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            if (!overBudget(index)) held_ -= needs_[index];
            ++done_;
            if (index < needed_) ++neededDone_;
            if (limits_.progress) limits_.progress(done_, needs_.size());
        }
        changed_.notify_all();
    }

    bool overBudget(std::size_t index) const {
        return limits_.memoryBudget > 0 && needs_[index] > limits_.memoryBudget;
    }

private:
    bool stopped() const { return limits_.stop != nullptr && limits_.stop->load(); }

    const RunLimits& limits_;
    std::vector<std::uint64_t> needs_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::size_t needed_;   // the decks before those run ahead
    std::size_t next_ = 0;
    std::size_t done_ = 0;
    std::size_t neededDone_ = 0;
    std::uint64_t held_ = 0;
};

EngineResult runGuarded(Engine& engine, std::string_view deck) {
    try {
        return engine.run(deck);
    } catch (const std::exception& error) {
        return {EngineOutcome::Failed, {}, std::string("the engine could not be run: ") + error.what()};
    } catch (...) {
        return {EngineOutcome::Failed, {}, "the engine could not be run"};
    }
}

}  // namespace

bool fitsBeside(std::uint64_t held, std::uint64_t bytes, std::uint64_t budget) {
    return budget == 0 || held == 0 || held + bytes <= budget;
}

void runDecks(Engine& engine, std::span<const std::string_view> decks, const RunLimits& limits,
              const std::function<void(std::size_t index, EngineResult result)>& take) {
    DeckQueue queue(decks, limits);
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto hand = [&](std::size_t index, EngineResult result) {
        try {
            take(index, std::move(result));
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    const auto work = [&] {
        while (const std::optional<std::size_t> index = queue.take()) {
            EngineResult result =
                queue.overBudget(*index)
                    ? EngineResult{EngineOutcome::Refused, {},
                                   deckRefusal(deckSegments(decks[*index]), limits.memoryBudget)
                                       .value_or("over the memory budget")}
                    : runGuarded(engine, decks[*index]);
            hand(*index, std::move(result));
            queue.finished(*index);
        }
    };
    const std::size_t wanted = std::min(decks.size(), static_cast<std::size_t>(std::max(limits.jobs, 1)));
    std::vector<std::thread> threads;
    for (std::size_t n = 1; n < wanted; ++n) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;   // no more threads to be had: the decks run on those started
        }
    }
    work();
    for (std::thread& thread : threads) thread.join();
    for (std::size_t index = queue.firstLeft(); index < decks.size(); ++index) {
        hand(index, {EngineOutcome::Stopped, {}, "not run: stopped"});
    }
    if (failure) std::rethrow_exception(failure);
}

std::vector<EngineResult> runDecks(Engine& engine, std::span<const std::string_view> decks,
                                   const RunLimits& limits) {
    std::vector<EngineResult> results(decks.size());
    runDecks(engine, decks, limits,
             [&](std::size_t index, EngineResult result) { results[index] = std::move(result); });
    return results;
}

}  // namespace rhombic
