// optimize's report: the full models of the best design and of the table's, and the report
// of them as text, JSON or CSV.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/commands/model_runs.hpp"
#include "calc/commands/optimize/optimize_setup.hpp"
#include "calc/commands/optimize/search_runs.hpp"
#include "calc/site_command.hpp"
#include "export/calculation.hpp"
#include "model/average_gain.hpp"
#include "model/rhombus_search.hpp"

namespace rhombic {

// The full model of one design at each frequency.
struct DesignModel {
    std::string_view role;         // "best", "table"
    std::optional<Single> sideM;   // none: refused
    std::optional<Single> legAngleDeg;
    Single heightM = 0;
    std::string refusal;                   // "too wide", "too long"
    std::vector<DesignResult> designs;     // at each frequency
    std::vector<ModelRun> models;         // at each frequency, as model runs them
    std::vector<ModelRun> tests = {};     // the best's average-gain test at each frequency
};

struct Report {
    const OptimizeSetup& options;
    const RhombusSearchResult& search;
    std::vector<DesignModel> designs;   // the best, then the table's
    std::vector<double> elevations;
    std::string unmodelled;   // unmodelledText of the search
    std::optional<SitePlacement> placed = std::nullopt;   // on the real site, the best's
};

// The average-gain test of `design`'s model at `band`, none where it was not run or gave no
// output.
std::optional<AverageGainTest> averageGainAt(const DesignModel& design, std::size_t band);

// The fields of one design's model at one band, the average-gain test's last where it was
// run; empty where it has no figures.
std::vector<FigureField> fieldsAt(const Report& report, const DesignModel& design,
                                  std::size_t band);

// "invalid: feed resistance > 0 (feed resistance -10.2 ohm)", or "" for a good model.
std::string invalidText(const DesignModel& design, std::size_t band);

// The report as text: the site, the goal, the search, both designs, their figures side by
// side at each frequency, the same rhombus as a model command.
std::string textReport(const Report& report);

// {"search":{...},"best":{...,"bands":[...]},"table":{...},"placement":{...}}.
std::string jsonReport(const Report& report);

// A header row, then a row for each design and band; the figures' columns from the first
// model that has them.
std::string csvReport(const Report& report);

// The report in the requested format.
std::string reportIn(OutputFormat format, const Report& report);

}  // namespace rhombic
