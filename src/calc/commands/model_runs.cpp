// Each deck's output read and its figures worked out in the thread that ran it, so that the
// reading goes on side by side as the runs do.
#include "calc/commands/model_runs.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <thread>
#include <utility>

#include "engine/deck_size.hpp"
#include "engine/nec_engine.hpp"
#include "calc/texts.hpp"

namespace rhombic {
namespace {

ModelRun readRun(EngineResult ran, const ModelDeck& deck) {
    ModelRun run;
    // Set before anything can fail, so that a run in trouble still tells its frequency.
    run.frequencyMHz = deck.frequencyMHz;
    if (ran.outcome != EngineOutcome::Done) {
        run.result = RunTrouble{ran.message, ran.outcome};
        return run;
    }
    std::variant<NecOutput, OutputError> parsed = parseNecOutput(ran.text, deck.deck);
    if (const OutputError* error = std::get_if<OutputError>(&parsed)) {
        // No outcome is given, so it stays at RunTrouble's default, Failed, although the engine
        // itself finished.
        run.result = RunTrouble{"the engine's output could not be read: " + error->message};
        return run;
    }
    // The output is moved into the run first, since the figures are worked out from it there. It
    // is kept even when the checks then refuse the model.
    run.output = std::move(std::get<NecOutput>(parsed));
    run.result = runResult(modelFigures(*run.output, deck.request), "the engine's output");
    return run;
}

}  // namespace

// Takes the figures by value so that they can be moved on instead of copied. After the two tests
// only a FigureError can be left, which the last std::get relies on.
RunResult runResult(FiguresResult figures, std::string_view what) {
    if (ModelFigures* made = std::get_if<ModelFigures>(&figures)) return std::move(*made);
    if (InvalidModel* invalid = std::get_if<InvalidModel>(&figures)) return std::move(*invalid);
    return RunTrouble{std::string(what) + " lacks what the figures need: " +
                      std::get<FigureError>(figures).message};
}

std::string missingEngineText(const EngineOptions& options) {
    return "the NEC-2 engine " + (options.path.empty() ? std::string("nec2c") : options.path) +
           " is not found; " + std::string(engineRemedy);
}

std::optional<EngineSetting> engineSetting(const EngineOptions& options, int jobs, ModelHost* host) {
    // A missing host or runner ends like an engine that is not found: the caller gets none in each
    // case.
    ProcessRunner* runner = host != nullptr ? host->runner() : nullptr;
    if (runner == nullptr) return std::nullopt;
    const std::optional<std::filesystem::path> program = runner->findProgram(options.path, "nec2c");
    if (!program) return std::nullopt;
    NecEngineLimits limits;
    // A timeout of 0 keeps the default deadline of NecEngineLimits; either way the deadline in
    // force is stored in the setting.
    if (options.timeoutMs > 0) limits.deadline = std::chrono::milliseconds(options.timeoutMs);
    EngineSetting setting{std::make_unique<NecEngine>(*runner, *program, limits), {}, false,
                          limits.deadline};
    // hardware_concurrency may return 0 where the number is unknown, so at least one job is set.
    setting.limits.jobs = jobs > 0
                              ? jobs
                              : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (options.memoryBudgetBytes > 0) {
        setting.limits.memoryBudget = options.memoryBudgetBytes;
        setting.budgetGiven = true;
    } else if (const std::optional<std::uint64_t> available = runner->memoryAvailableBytes()) {
        // Half of what is available, but never 0: a reading of 1 byte would halve to 0 and gives
        // 1. If the host can't tell, the budget keeps RunLimits' default.
        setting.limits.memoryBudget = std::max<std::uint64_t>(*available / 2, 1);
    }
    return setting;
}

std::optional<std::string> deckSizeProblem(const EngineSetting& setting, std::string_view deck) {
    const std::size_t segments = deckSegments(deck);
    std::optional<std::string> refusal = deckRefusal(segments, setting.limits.memoryBudget);
    if (!refusal) return std::nullopt;
    // Past the segment limit a bigger budget would not help, so only here is that advice left out.
    if (segments > segmentLimit) return *refusal + ": model a lower frequency or a smaller antenna";
    return *refusal + (setting.budgetGiven ? " (--memory-budget)" : " (half the memory available)") +
           ": model a lower frequency or a smaller antenna, or raise the budget with --memory-budget MB";
}

std::vector<ModelRun> runModelDecks(const EngineSetting& setting, const std::vector<ModelDeck>& decks,
                                    ModelHost& host) {
    // Sized in full before the runs start: each result goes to its own deck's index, so runs
    // ending in any order need no sorting, and the vector never grows while results are written.
    std::vector<ModelRun> runs(decks.size());
    std::vector<std::string_view> texts;
    // These are views into `decks`, which must stay unchanged until runDecks returns.
    for (const ModelDeck& deck : decks) texts.push_back(deck.deck);
    RunLimits limits = setting.limits;
    // A single deck shows no progress line, and so has none to clear at the end.
    if (decks.size() > 1) {
        limits.progress = [&host](std::size_t done, std::size_t total) {
            host.progress("rhombic-calc: " + std::to_string(done) + " of " + std::to_string(total) +
                          " engine runs done");
        };
    }
    // The output is read inside this callback, and it refers to locals of this function, so
    // runDecks must not return before the last callback has ended.
    runDecks(*setting.engine, texts, limits, [&](std::size_t index, EngineResult result) {
        runs[index] = readRun(std::move(result), decks[index]);
    });
    if (decks.size() > 1) host.progress({});
    return runs;
}

}  // namespace rhombic
