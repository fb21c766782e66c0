// The engine runs of the model commands and optimize: the engine the request names with
// the limits it sets, each deck's size held to them before anything starts, and the decks
// run side by side through runDecks, each output read and its figures worked out.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/commands/shared_options.hpp"
#include "calc/model_host.hpp"
#include "engine/engine.hpp"
#include "engine/run_decks.hpp"
#include "model/figures.hpp"
#include "model/nec_output.hpp"
#include "numbers/numbers.hpp"

namespace rhombic {

// The engine a model command runs and the limits of its runs.
struct EngineSetting {
    std::unique_ptr<Engine> engine;
    RunLimits limits;   // the jobs and the memory budget; no stop, no progress yet
    bool budgetGiven = false;   // --memory-budget, not a share of the memory available
    std::chrono::milliseconds timeout{0};   // of each run: --engine-timeout or the default
};

// The engine `options` names (--engine, else nec2c) on `host`'s runner, with `jobs` at once
// (--jobs; 0: one a hardware thread), --memory-budget (else half the memory available now,
// where the host can tell) and --engine-timeout; none when no such engine is found.
std::optional<EngineSetting> engineSetting(const EngineOptions& options, int jobs, ModelHost* host);

// The line that says the engine `options` names is not found, and how to get it:
// "the NEC-2 engine nec2c is not found; install it: ..." (no newline).
std::string missingEngineText(const EngineOptions& options);

// Why `deck` cannot run within `setting`'s budget or the segment limit, with what would
// help: "8010 segments, which take nec2c about 1040 MB, over the memory budget of 900 MB
// (half the memory available): model a lower frequency or a smaller
// antenna, or raise the budget with --memory-budget MB". None when it can run.
std::optional<std::string> deckSizeProblem(const EngineSetting& setting, std::string_view deck);

// Why a run gave no figures that can be shown: the engine failed, timed out or was
// stopped, or its output could not be read or held too little for the figures.
struct RunTrouble {
    std::string message;
    EngineOutcome outcome = EngineOutcome::Failed;
};

using RunResult = std::variant<ModelFigures, InvalidModel, RunTrouble>;

// What the figures worked out of an output make of a run: its figures, the model the checks
// refuse, or the trouble "<what> lacks what the figures need: ..." where the output lacks them.
RunResult runResult(FiguresResult figures, std::string_view what);

// One deck's run: the output read and its figures, a model the checks refuse, or trouble.
struct ModelRun {
    Single frequencyMHz = 0;
    std::optional<NecOutput> output;
    RunResult result = RunTrouble{};
};

// One deck to run at one frequency, with what its figures need.
struct ModelDeck {
    Single frequencyMHz;
    std::string deck;
    FigureRequest request;
};

// Runs every deck within `setting`'s limits and gives the runs in the order of `decks`,
// whatever order they end in. After each run ends, the host's progress line shows how many
// have; the line is cleared at the end.
std::vector<ModelRun> runModelDecks(const EngineSetting& setting, const std::vector<ModelDeck>& decks,
                                    ModelHost& host);

}  // namespace rhombic
