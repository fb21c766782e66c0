// Text: the head, then one frequency's summary or the band view; JSON: one object, or an
// array of one a frequency; CSV: a row a frequency.
#include "calc/commands/model/model_output.hpp"

#include <string>
#include <variant>
#include <vector>

#include "calc/commands/model/model_records.hpp"
#include "calc/commands/model/model_text.hpp"
#include "export/screen_lines.hpp"
#include "export/stakeout.hpp"
#include "model/pattern_plot.hpp"

namespace rhombic {
namespace {

// Each line gets its newline, the last one too, so further text can be appended directly; no lines
// give an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

}  // namespace

std::string modelOutput(const ModelRequest& request, const DesignResult& design,
                        const std::vector<FrequencyRuns>& rows, const Record* placement,
                        FailureReporter& failures) {
    // Decided by the rows, not by the request: a band of a single frequency is written as a plain
    // single result.
    const bool band = rows.size() > 1;
    // Works on its own copy of the record and adds the placement before any resistor fields, which
    // fixes the order of the fields in JSON and CSV alike.
    const auto placed = [&](Record record) {
        if (placement != nullptr) record.push_back(recordGroup("placement", *placement));
        return record;
    };
    const std::string placedText = placement != nullptr ? placementText(*placement) : "";
    switch (request.format) {
    case OutputFormat::Text: {
        std::vector<std::string> lines = headLines(request, design);
        if (band) {
            for (const std::string& line : bandLines(rows)) lines.push_back(line);
            return joined(lines) + placedText;
        }
        // Throws if the row has no figures; runModel ends earlier for a single model that is
        // invalid or whose run failed. The band view above takes the rows whole, as some of them
        // may be invalid.
        const ModelFigures& figures = std::get<ModelFigures>(rows.front().model->result);
        for (const std::string& line : figureLines(request, rows.front(), figures, failures)) {
            lines.push_back(line);
        }
        return joined(lines) + placedText;
    }
    case OutputFormat::Json: {
        std::string all = band ? "[" : "";
        for (const FrequencyRuns& row : rows) {
            Record record = placed(modelRecord(request, design, row));
            // An invalid row of a band passes null here, so its record is still written, without
            // the model's shares.
            if (request.resistors) {
                addResistorFields(record, request, std::get_if<ModelFigures>(&row.model->result),
                                  true);
            }
            if (request.convergence) record.push_back(convergenceField(row));
            // A band starts as "[", of length 1, so the first object gets no comma and each later
            // one does: "[{a}", then "[{a},{b}".
            if (all.size() > 1) all += ",";
            all += jsonObject(record);
        }
        return all + (band ? "]\n" : "\n");
    }
    case OutputFormat::Csv: break;
    }
    std::string all;
    for (const FrequencyRuns& row : rows) {
        Record record = placed(modelRecord(request, design, row));
        if (request.resistors) {
            addResistorFields(record, request, std::get_if<ModelFigures>(&row.model->result),
                              false);
        }
        // The header comes from the first record alone, so all rows need the same fields in the
        // same order. Records therefore keep a field without a value instead of dropping it, and
        // the networks and convergence lists stay out of CSV.
        if (all.empty()) all = csvHeader(record) + "\n";
        all += csvRow(record) + "\n";
    }
    return all;
}

std::string patternOutput(const PatternRequest& request, const DesignResult& design, const ModelRun& run) {
    // The table needs only the run's output; the plots below also need its figures, and std::get
    // throws without them.
    if (request.plot == PatternPlot::None) return patternCsv(*run.output);
    return patternSvg(*run.output, std::get<ModelFigures>(run.result),
                      request.plot == PatternPlot::Azimuth ? PlotCut::Azimuth : PlotCut::Elevation,
                      patternTitle(design.sheet, request.frequencyMHz));
}

}  // namespace rhombic
