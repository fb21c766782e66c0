// model's runs laid out: the decks of each frequency in the order they run (the model's, the
// average-gain test's with --check, the denser ones with --convergence), the runs taken back
// by frequency, and the test's verdict.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "calc/commands/model/model_request.hpp"
#include "calc/commands/model_runs.hpp"
#include "export/calculation.hpp"
#include "model/average_gain.hpp"
#include "model/convergence.hpp"
#include "termination/buildable_network.hpp"

namespace rhombic {

// One frequency's runs: the model's, and the average-gain test's with --check.
struct FrequencyRuns {
    Single frequencyMHz;
    const ModelRun* model;
    const ModelRun* test;                      // none without --check
    std::array<const ModelRun*, 2> denser{};   // lambda/30 and lambda/40, with --convergence
};

// The rhombus of `request`: the one given by side and leg angle, else the table's design for
// the site.
DesignResult requestedDesign(const ModelSubject& request);

bool terminated(const ModelSubject& request);

// The decks in the order of the runs: for each frequency the model's, then the test's, then
// the denser ones; `version` heads each.
std::vector<ModelDeck> modelDecks(const ModelRequest& request, const DesignResult& design,
                                  std::string_view version);

// The runs of modelDecks' decks, taken back by frequency.
std::vector<FrequencyRuns> byFrequency(const ModelRequest& request, const std::vector<ModelRun>& runs);

// The average-gain test's figure in dB, none without --check or where its run gave none.
std::optional<double> testAverageDb(const FrequencyRuns& row);

// A model the average-gain test finds inaccurate: outside the tolerance, or no figure at all.
bool failsTheTest(const FrequencyRuns& row);

// The figures at the three densities, none where a denser run gave none or there are none.
std::optional<FigureSpreads> spreadsOf(const FrequencyRuns& row, const ModelFigures& figures);

// The buildable networks for what the termination takes of the PEP by the model's share.
struct ModelNetworks {
    Single loadWatts;
    std::vector<BuildableNetwork> networks;
};
ModelNetworks modelNetworks(const ResistorOptions& resistors, double terminationShare);

}  // namespace rhombic
