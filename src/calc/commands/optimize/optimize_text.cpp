// The report's text: the figures of both designs in two columns, "-" where one has none.
#include "calc/commands/optimize/optimize_report.hpp"

#include <string>
#include <variant>

#include "calc/texts.hpp"
#include "design/rhombus_geometry.hpp"
#include "export/grounds.hpp"
#include "export/path_output.hpp"
#include "export/real_text.hpp"
#include "export/stakeout.hpp"

namespace rhombic {
namespace {

std::string mhzList(const std::vector<Single>& frequencies) {
    std::string text;
    for (const Single mhz : frequencies) text += (text.empty() ? "" : ", ") + shortestText(mhz);
    return text + " MHz";
}

std::optional<ResistorRating> ratingOf(const OptimizeSetup& options) {
    return terminated(options) ? options.resistors : std::nullopt;
}


std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

std::string rightAligned(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The design's lines: its side and angle, what the side is in quarter waves, its size and
// its poles.
std::string designText(const DesignModel& design, const OptimizeSetup& options, std::string_view title) {
    if (!design.sideM) return std::string(title) + ": refused: " + design.refusal + "\n";
    const Worksheet& sheet = design.designs.front().sheet;
    const RhombusCorners poles = rhombusCorners(sheet);
    return std::string(title) + ": side " + shortestText(sheet.sideLengthM) + " m, leg angle " +
           shortestText(sheet.legAngleDeg) + " deg, height " + shortestText(design.heightM) +
           " m\n" + "  " + shortestText(sheet.quarterWaves) + " quarter waves a side at " +
           shortestText(options.lowestMHz) + " MHz\n" + "  width " +
           shortestText(sheet.antennaWidthM) + " m, length " + shortestText(sheet.antennaLengthM) +
           " m\n" + "  poles from the centre (m): feed x " + fixedText(poles.feed.x, 2) +
           ", far x " + fixedText(poles.far.x, 2) + ", sides y +-" + fixedText(poles.up.y, 2) +
           "\n";
}

std::string reproduceLine(const Report& report, const DesignModel& best, Single frequencyMHz) {
    const ModelOptions& model = report.options.request.model;
    std::string line = std::string(toolName) + " model --frequency " + shortestText(frequencyMHz) +
                       " --side " + shortestText(*best.sideM) + " --leg-angle " +
                       shortestText(*best.legAngleDeg) + " --height " + shortestText(best.heightM);
    if (model.ground) line += " --ground " + std::string(groundModelOf(*model.ground).name);
    if (model.wireDiameterMm) line += " --wire-diameter " + shortestText(*model.wireDiameterMm);
    if (!terminated(report.options)) line += " --unterminated";
    if (report.options.request.pepWatts > 0) {
        line += " --pep " + shortestText(report.options.request.pepWatts) + " --resistor-watts " +
                shortestText(report.options.request.resistorWatts);
    }
    return line + "\n";
}

// What the search maximises at each frequency, in words.
std::string goalText(const OptimizeSetup& options) {
    const OptimizeRequest& optimize = options.request;
    if (options.plan) {
        std::string modes;
        for (const GoalMode& mode : options.goalModes) {
            modes += (modes.empty() ? "" : ", ") + modeName(mode.mode);
        }
        const std::vector<double>& elevations = goalOf(options).pathElevationsDeg;
        return "the mean gain on the axis along the path over the modes " + modes +
               ",\n  every degree from " + generalText(elevations.front(), 4) + " to " +
               generalText(elevations.back(), 4) + " deg (" + std::to_string(elevations.size()) +
               " elevations)";
    }
    return optimize.goal == OptimizeGoal::Axis
               ? "the gain on the axis at " + shortestText(optimize.elevationDeg) + " deg elevation"
               : std::string("the peak gain in the front sector");
}

}  // namespace

std::vector<FigureField> fieldsAt(const Report& report, const DesignModel& design,
                                  std::size_t band) {
    if (design.models.empty()) return {};
    const ModelRun& model = design.models[band];
    const ModelFigures* figures = std::get_if<ModelFigures>(&model.result);
    if (figures == nullptr) return {};
    std::vector<FigureField> fields = figureFields(*figures, ratingOf(report.options));
    if (report.options.plan && model.output) {
        const std::vector<FigureField> path = pathGoalFields(*model.output, report.options.goalModes);
        fields.insert(fields.begin(), path.begin(), path.end());
    }
    return fields;
}

std::string invalidText(const DesignModel& design, std::size_t band) {
    if (design.models.empty()) return "refused: " + design.refusal;
    const auto& result = design.models[band].result;
    if (const InvalidModel* invalid = std::get_if<InvalidModel>(&result)) {
        return "invalid: " + std::string(checkName(invalid->check)) + " (" + invalid->detail +
               "); " + invalid->remedy;
    }
    if (const RunTrouble* trouble = std::get_if<RunTrouble>(&result)) {
        return "no figures: " + trouble->message;
    }
    return {};
}

std::string textReport(const Report& report) {
    const OptimizeSetup& options = report.options;
    const OptimizeRequest& optimize = options.request;
    std::string text = "optimize: " + mhzList(options.frequencies) + " on " +
                       (report.placed ? "the real site, the rhombus placed on it below\n"
                                      : "a site " + shortestText(options.request.maxWidthM) +
                                            " m wide and " +
                                            shortestText(options.request.maxLengthM) + " m long\n");
    if (options.plan) {
        for (const std::string& line : pathLines(*options.request.path, *options.plan)) {
            text += line + "\n";
        }
        text += "\n";
    }
    text += "goal: " + goalText(options);
    if (options.frequencies.size() > 1) {
        text += optimize.over == GoalFold::Worst ? ", the worst of the frequencies"
                                                 : ", the mean of the frequencies";
    }
    text += "\nsearch: " + std::string(searchEndWord(report.search.end)) + " after " +
            std::to_string(report.search.evaluations) + " evaluations in " +
            std::to_string(report.search.batches) + " batches, goal " +
            fixedText(*report.search.best->value, 2) + " dBi" + report.unmodelled + "\n\n";
    text += designText(report.designs[0], options, "best design");
    text += designText(report.designs[1], options, "table's design");
    for (std::size_t band = 0; band < options.frequencies.size(); ++band) {
        text += "\n" + padded(shortestText(options.frequencies[band]) + " MHz", 44) +
                rightAligned("best", 10) + rightAligned("table", 10) + "\n";
        const std::vector<FigureField> best = fieldsAt(report, report.designs[0], band);
        const std::vector<FigureField> table = fieldsAt(report, report.designs[1], band);
        const std::vector<FigureField>& rows = best.empty() ? table : best;
        for (std::size_t n = 0; n < rows.size(); ++n) {
            text += padded("  " + rows[n].label, 44) +
                    rightAligned(n < best.size() ? best[n].text : "-", 10) +
                    rightAligned(n < table.size() ? table[n].text : "-", 10) + "\n";
        }
        for (const DesignModel& design : report.designs) {
            const std::string problem = invalidText(design, band);
            if (!problem.empty()) text += "  " + std::string(design.role) + ": " + problem + "\n";
        }
    }
    text += "\nthe same rhombus by itself:\n";
    for (const Single frequency : options.frequencies)
        text += "  " + reproduceLine(report, report.designs[0], frequency);
    if (report.placed) text += placementText(report.placed->record);
    return text;
}


std::string reportIn(OutputFormat format, const Report& report) {
    switch (format) {
    case OutputFormat::Text: return textReport(report);
    case OutputFormat::Json: return jsonReport(report);
    case OutputFormat::Csv: return csvReport(report);
    }
    return {};
}

}  // namespace rhombic
