// Each figure to 6 significant digits; the design's own values keep their stored texts.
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
#include "model/verdict.hpp"
#include "termination/buildable_network.hpp"
#include "termination/termination.hpp"

namespace rhombic {
namespace {

// A figure in a record: its text to 6 significant digits; none where there are no figures
// or the value is not finite (an infinite SWR).
RecordField figureField(std::string_view name, const ModelFigures* figures, double value) {
    if (figures == nullptr || !std::isfinite(value)) return noNumber(name);
    return {name, RecordField::Kind::Number, generalText(value, 6)};
}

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

// The figures of one frequency, from the peak to the power shares; each none without `f`.
Record modelFigureFields(const ModelFigures* f) {
    const auto field = [f](std::string_view name, auto value) {
        return figureField(name, f, f != nullptr ? value(*f) : 0.0);
    };
    return {
        field("peak_dbi", [](const ModelFigures& m) { return m.peak.gainDbi; }),
        field("peak_elevation_deg",
              [](const ModelFigures& m) { return m.peak.direction.elevationDeg; }),
        field("peak_azimuth_deg",
              [](const ModelFigures& m) { return m.peak.direction.azimuthDeg; }),
        f != nullptr ? RecordField{"split", RecordField::Kind::Flag, f->split ? "true" : "false"}
                     : noNumber("split"),
        field("axis_at_peak_elevation_dbi",
              [](const ModelFigures& m) { return m.axisAtPeakElevationDbi; }),
        field("front_to_back_db", [](const ModelFigures& m) { return m.frontToBackDb; }),
        field("front_to_rear_db", [](const ModelFigures& m) { return m.frontToRearDb; }),
        field("beamwidth_azimuth_deg", [](const ModelFigures& m) { return m.azimuthBeamwidthDeg; }),
        field("beamwidth_elevation_deg",
              [](const ModelFigures& m) { return m.elevationBeamwidthDeg; }),
        field("feed_resistance_ohm",
              [](const ModelFigures& m) { return m.feed.impedanceOhm.real(); }),
        field("feed_reactance_ohm",
              [](const ModelFigures& m) { return m.feed.impedanceOhm.imag(); }),
        field("swr_600", [](const ModelFigures& m) { return m.feed.swrOn600; }),
        field("swr_800", [](const ModelFigures& m) { return m.feed.swrOn800; }),
        field("swr_50_via_12_to_1", [](const ModelFigures& m) { return m.feed.swrOn50Via12To1; }),
        field("swr_50_via_16_to_1", [](const ModelFigures& m) { return m.feed.swrOn50Via16To1; }),
        field("sky_share", [](const ModelFigures& m) { return m.power.skyShare; }),
        field("termination_share", [](const ModelFigures& m) { return m.power.terminationShare; }),
        field("wire_loss_share", [](const ModelFigures& m) { return m.power.wireLossShare; }),
        field("ground_loss_share", [](const ModelFigures& m) { return m.power.groundLossShare; }),
    };
}

// The gains at each elevation asked for, as a list; each gain none without `f`.
RecordField elevationsField(const ModelRequest& request, const ModelFigures* f) {
    std::vector<Record> elevations;
    for (std::size_t at = 0; at < request.elevationsDeg.size(); ++at) {
        const auto gain = [&](auto value) {
            return f != nullptr && at < f->atElevations.size() ? value(f->atElevations[at]) : 0.0;
        };
        elevations.push_back({
            {"elevation_deg", RecordField::Kind::Number, shortestText(request.elevationsDeg[at])},
            figureField("axis_dbi", f, gain([](const ElevationGain& e) { return e.axisDbi; })),
            figureField("best_dbi", f, gain([](const ElevationGain& e) { return e.best.gainDbi; })),
            figureField("best_azimuth_deg", f,
                        gain([](const ElevationGain& e) { return e.best.direction.azimuthDeg; })),
        });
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
    std::vector<Record> records;
    if (figures != nullptr) {
        if (const std::optional<std::vector<FigureSpread>> spreads = spreadsOf(row, *figures)) {
            for (const FigureSpread& spread : *spreads) {
                Record record{{"figure", RecordField::Kind::Word, std::string(spread.name)}};
                for (std::size_t n = 0; n < spread.values.size(); ++n) {
                    record.push_back({n == 0 ? "at_20" : n == 1 ? "at_30" : "at_40",
                                      RecordField::Kind::Number, generalText(spread.values[n], 6)});
                }
                record.push_back({"spread", RecordField::Kind::Number, generalText(spread.spread, 6)});
                record.push_back({"supported", RecordField::Kind::Word,
                                  supportedText(spread.values[0], spread.spread, spread.decimals)});
                records.push_back(std::move(record));
            }
        }
    }
    return recordList("convergence", records);
}

Record modelRecord(const ModelRequest& request, const DesignResult& design, const FrequencyRuns& row) {
    const ModelFigures* f = std::get_if<ModelFigures>(&row.model->result);
    Record record{
        designField(request, design),
        {"frequency_mhz", RecordField::Kind::Number, shortestText(row.frequencyMHz)},
    };
    for (RecordField& field : verdictFields(*row.model)) record.push_back(std::move(field));
    for (RecordField& field : modelFigureFields(f)) record.push_back(std::move(field));
    record.push_back(elevationsField(request, f));
    if (request.check) record.push_back(averageGainField(row));
    if (const std::optional<PathPlan> path = modelPath(request)) {
        addPathFields(record, request, *path, f);
    }
    return record;
}

void addResistorFields(Record& record, const ModelRequest& request, const ModelFigures* figures) {
    const ResistorOptions& resistors = *request.resistors;
    const TerminationResult screen = calculateTermination(resistors.pepWatts, resistors.resistorWatts);
    record.push_back(recordGroup("screen_network", terminationRecord(screen)));
    const double share = figures != nullptr ? figures->power.terminationShare : 0;
    const ResistorLoad load =
        resistorLoad(share, static_cast<double>(resistors.pepWatts),
                     static_cast<double>(screen.sheet.resistorCount),
                     static_cast<double>(resistors.resistorWatts));
    record.push_back(
        figureField("termination_w", figures, share * static_cast<double>(resistors.pepWatts)));
    record.push_back(figureField("watts_each", figures, load.wattsEach));
    record.push_back(figureField("rating_share_each", figures, load.shareOfRating));
    std::vector<Record> listed;
    if (figures != nullptr && share > 0) {
        for (const BuildableNetwork& network : modelNetworks(resistors, share).networks) {
            listed.push_back(buildableRecord(network));
        }
    }
    record.push_back(recordList("networks", listed));
}

}  // namespace rhombic
