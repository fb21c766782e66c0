// Each figure as the figures' table records it, to 6 significant digits with its spread
// beside it where measured; the design's own values keep their stored texts.
#include "calc/commands/model/model_records.hpp"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "calc/commands/model/path_gains.hpp"
#include "export/real_text.hpp"
#include "model/convergence.hpp"
#include "model/figure_table.hpp"
#include "model/rhombus_goal.hpp"
#include "model/verdict.hpp"
#include "termination/buildable_network.hpp"
#include "termination/termination.hpp"

namespace rhombic {
namespace {

// The design the model was built from, as a group: the searched design's record, or the
// given rhombus's.
RecordField designField(const ModelRequest& request, const DesignResult& design) {
    return recordGroup("design",
                       design.searched
                           ? designRecord(designIn(design, request.unit), request.unit)
                           : givenRhombusRecord(designIn(design, request.unit), request.unit));
}

// The run's verdict: "valid", and the check that failed (none when the model is valid or
// did not run).
Record verdictFields(const ModelRun& run) {
    const ModelFigures* f = std::get_if<ModelFigures>(&run.result);
    const InvalidModel* invalid = std::get_if<InvalidModel>(&run.result);
    return {
        {"valid", RecordField::Kind::Flag, f != nullptr ? "true" : "false"},
        invalid != nullptr ? RecordField{"failed_check", RecordField::Kind::Word,
                                         std::string(checkName(invalid->check))}
                           : noNumber("failed_check"),
    };
}

// The gains at each elevation asked for, as a list; each gain none without `f`.
RecordField elevationsField(const ModelRequest& request, const ModelFigures* f) {
    std::vector<Record> elevations;
    for (std::size_t at = 0; at < request.elevationsDeg.size(); ++at) {
        const bool has = f != nullptr && at < f->atElevations.size();
        elevations.push_back(elevationRecord(shortestText(request.elevationsDeg[at]),
                                             has ? &f->atElevations[at] : nullptr));
    }
    return recordList("elevations", elevations);
}

// The average-gain test's figure, none when its run gave no output or no figure.
// Precondition: the row has a test run (--check).
RecordField averageGainField(const FrequencyRuns& row) {
    assert(row.test != nullptr);
    const std::optional<double> average = testAverageDb(row);
    return average ? RecordField{"average_gain_test_db", RecordField::Kind::Number,
                                 generalText(*average, 6)}
                   : noNumber("average_gain_test_db");
}

}  // namespace

RecordField convergenceField(const FrequencyRuns& row) {
    const ModelFigures* figures = std::get_if<ModelFigures>(&row.model->result);
    const std::optional<FigureSpreads> spreads =
        figures != nullptr ? spreadsOf(row, *figures) : std::nullopt;
    return convergenceList(spreads.value_or(FigureSpreads{}));
}

Record modelRecord(const ModelRequest& request, const DesignResult& design, const FrequencyRuns& row) {
    const ModelFigures* f = std::get_if<ModelFigures>(&row.model->result);
    Record record{
        designField(request, design),
        {"frequency_mhz", RecordField::Kind::Number, shortestText(row.frequencyMHz)},
    };
    for (RecordField& field : verdictFields(*row.model)) record.push_back(std::move(field));
    const std::optional<FigureSpreads> spreads = f != nullptr ? spreadsOf(row, *f) : std::nullopt;
    for (RecordField& field : figureRecord(f, spreads ? &*spreads : nullptr)) {
        record.push_back(std::move(field));
    }
    record.push_back(elevationsField(request, f));
    if (request.check) record.push_back(averageGainField(row));
    if (const std::optional<PathPlan> path = modelPath(request)) {
        addPathFields(record, request, *path, f);
    }
    return record;
}

void addResistorFields(Record& record, const ModelRequest& request, const ModelFigures* figures,
                       bool withNetworks) {
    const ResistorOptions& resistors = *request.resistors;
    const TerminationResult screen = calculateTermination(resistors.pepWatts, resistors.resistorWatts);
    record.push_back(recordGroup("screen_network", terminationRecord(screen)));
    const TerminationRating rating{static_cast<double>(screen.sheet.resistorCount),
                                   static_cast<double>(resistors.pepWatts),
                                   static_cast<double>(resistors.resistorWatts)};
    for (RecordField& field : resistorRecord(figures != nullptr ? &figures->power : nullptr, rating)) {
        record.push_back(std::move(field));
    }
    if (!withNetworks) return;
    std::vector<Record> listed;
    const double share = figures != nullptr ? figures->power.terminationShare : 0;
    if (share > 0) {
        for (const BuildableNetwork& network : modelNetworks(resistors, share).networks) {
            listed.push_back(buildableRecord(network));
        }
    }
    record.push_back(recordList("networks", listed));
}

}  // namespace rhombic
