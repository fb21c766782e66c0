// optimize's full models: the best design and the table's placed at every frequency and run
// as model runs them; the failure of a model that gave no figures; the status; the files.
#pragma once

#include <atomic>
#include <optional>
#include <string_view>
#include <vector>

#include "calc/calc.hpp"
#include "calc/commands/optimize/optimize_report.hpp"
#include "calc/model_host.hpp"

namespace rhombic {

// The elevations of the full models' figures: the model's own, and the goal's on the axis.
std::vector<double> figureElevations(const OptimizeRequest& optimize);

// Gives `design` its rhombus at each of `options`' frequencies; none where it was refused.
void placeAtEveryFrequency(DesignModel& design, const OptimizeSetup& options);

// The design table's own design at the lowest frequency, at `heightM`, or its refusal.
DesignModel tableModel(const OptimizeSetup& options, Single heightM);

// What the full models need: the engine and its limits, and where progress shows.
struct ModelSetting {
    const EngineSetting& engine;
    ModelHost& host;
    std::string_view version;
};

// Runs the full model of each placed design of `designs` at every frequency, with the decks
// and figure requests of model so that its figures are these, and the average-gain test of
// the first (the best) as model --check runs it; fills their `models` and the best's `tests`.
void runFullModels(const std::vector<DesignModel*>& designs, const OptimizeSetup& options,
                   const std::vector<double>& elevations, const ModelSetting& setting);

// The failure of the first full model that gave no figures: stopped where Ctrl-C ended it,
// else the engine's trouble; none where every model ran.
std::optional<CalcRun> modelTrouble(const std::vector<DesignModel>& designs,
                                    const std::atomic<bool>* stop);

// The lines on standard error for each frequency where the best design's model, valid, fails
// the average-gain test, each with its remedy; "" where it passes at all of them.
std::string testFailures(const Report& report);

// The status: 130 for a stopped search, else 1 where the best's full model is invalid at a
// frequency (what the quick runs could not check) or fails the average-gain test, else 0.
int exitStatus(const Report& report);

// The best design's deck, plan and azimuth plot at the first frequency, as far as asked for;
// no plot where its model has no figures or no output.
std::vector<OutputFile> designFiles(const Report& report, const SiteSetup* site,
                                    std::string_view version);

}  // namespace rhombic
