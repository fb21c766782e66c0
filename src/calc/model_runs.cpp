// The runs side by side: a fixed pool of threads takes the decks in turn by an atomic
// counter, each writing only its own slot of the results; the progress line is written
// under a lock.
#include "calc/model_runs.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>

namespace rhombic {
namespace {

// Engine, parser and figure failures all become a value in `result`, so one bad deck leaves the
// other runs standing. The pool's threads catch nothing, and an exception leaving one would end
// the program.
ModelRun runOne(Engine& engine, const ModelDeck& deck) {
    ModelRun run;
    run.frequencyMHz = deck.frequencyMHz;
    EngineResult ran = engine.run(deck.deck);
    if (ran.outcome != EngineOutcome::Done) {
        run.result = RunTrouble{ran.message};
        return run;
    }
    std::variant<NecOutput, OutputError> parsed = parseNecOutput(ran.text, deck.deck);
    if (const OutputError* error = std::get_if<OutputError>(&parsed)) {
        run.result = RunTrouble{"the engine's output could not be read: " + error->message};
        return run;
    }
    // Stored before the figures are worked out, so the output stays available even when they are
    // refused or cannot be made.
    run.output = std::move(std::get<NecOutput>(parsed));
    FiguresResult figures = modelFigures(*run.output, deck.request);
    if (ModelFigures* made = std::get_if<ModelFigures>(&figures)) {
        run.result = std::move(*made);
    } else if (InvalidModel* invalid = std::get_if<InvalidModel>(&figures)) {
        run.result = std::move(*invalid);
    } else {
        run.result = RunTrouble{"the engine's output lacks what the figures need: " +
                                std::get<FigureError>(figures).message};
    }
    return run;
}

}  // namespace

std::vector<ModelRun> runModelDecks(Engine& engine, const std::vector<ModelDeck>& decks,
                                    int jobs, ModelHost& host) {
    // Sized before any thread starts: the vector never reallocates, and each thread writes a
    // different element without a lock.
    std::vector<ModelRun> runs(decks.size());
    std::atomic<std::size_t> next{0};
    std::size_t done = 0;
    std::mutex progressLock;
    const auto work = [&] {
        for (;;) {
            const std::size_t at = next.fetch_add(1);
            if (at >= decks.size()) return;
            runs[at] = runOne(engine, decks[at]);
            // One lock covers the count and the line, so the counts shown only rise.
            const std::lock_guard<std::mutex> hold(progressLock);
            ++done;
            if (decks.size() > 1) {
                host.progress("rhombic-calc: " + std::to_string(done) + " of " +
                              std::to_string(decks.size()) + " engine runs done");
            }
        }
    };
    // 8 jobs for 3 decks give 3 threads, and 0 jobs give 1. The inner max keeps the upper bound at
    // 1 for an empty list, as std::clamp needs bounds in order.
    const auto threads = static_cast<std::size_t>(
        std::clamp(jobs, 1, static_cast<int>(std::max<std::size_t>(decks.size(), 1))));
    std::vector<std::thread> pool;
    // Starts one thread fewer than `threads`, because the caller works as well.
    for (std::size_t n = 1; n < threads; ++n) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();
    if (decks.size() > 1) host.progress({});
    return runs;
}

std::optional<double> averageGainDb(const NecOutput& output) {
    for (const PatternTable& table : output.patterns) {
        // The first table with a positive average decides: a gain of 1 gives 0 dB, and 2 about
        // 3.01 dB. Zero or less is passed over, having no finite logarithm.
        if (table.average && table.average->gain > 0) return 10 * std::log10(table.average->gain);
    }
    return std::nullopt;
}

}  // namespace rhombic
