// The engine runs of the model commands: one deck for each frequency (and the average-gain
// test's), run side by side in threads, each output read and its figures worked out.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calc/model_host.hpp"
#include "model/figures.hpp"
#include "model/nec_output.hpp"
#include "numbers/numbers.hpp"

namespace rhombic {

// Why a run gave no figures that can be shown: the engine failed, or its output could not be
// read or held too little for the figures.
struct RunTrouble {
    std::string message;
};

// One deck's run: the output read and its figures, a model the checks refuse, or trouble.
struct ModelRun {
    Single frequencyMHz = 0;
    std::optional<NecOutput> output;
    std::variant<ModelFigures, InvalidModel, RunTrouble> result = RunTrouble{};
};

// One deck to run at one frequency, with what its figures need.
struct ModelDeck {
    Single frequencyMHz;
    std::string deck;
    FigureRequest request;
};

// Runs every deck on `engine`, at most `jobs` (>= 1) at once, and gives the runs in the
// order of `decks`, whatever order they end in. After each run ends, `progress` shows how
// many have; the line is cleared at the end.
std::vector<ModelRun> runModelDecks(Engine& engine, const std::vector<ModelDeck>& decks,
                                    int jobs, ModelHost& host);

// The mean gain of the test's run over the whole sphere, from the averaging line NEC prints
// under the pattern, in dB; none where there is no such line.
std::optional<double> averageGainDb(const NecOutput& output);

}  // namespace rhombic
