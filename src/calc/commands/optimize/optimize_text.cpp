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
#include "export/units.hpp"

namespace rhombic {
namespace {

// The separator goes before each frequency but the first, which is known by the text still being
// empty; the unit is written once, at the end.
std::string mhzList(const std::vector<Single>& frequencies) {
    std::string text;
    for (const Single mhz : frequencies) text += (text.empty() ? "" : ", ") + shortestText(mhz);
    return text + " MHz";
}

// An unterminated rhombus has no resistors to rate, so a rating sized from the request is dropped
// here and neither the figures nor the constraint line mentions it.
std::optional<ResistorRating> ratingOf(const OptimizeSetup& options) {
    return terminated(options) ? options.resistors : std::nullopt;
}


// Pads on the right and never cuts: text longer than `width` stays whole and pushes the columns
// after it along.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// The length is compared first because the subtraction is unsigned and would wrap round to a huge
// count for text longer than `width`.
std::string rightAligned(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// `metres` in the unit of the report, as its text shows it.
std::string lengthText(Single metres, DistanceUnit unit) {
    // Lengths are held in metres throughout and turned into feet only here, for display.
    return shortestText(unit == DistanceUnit::Feet ? metresToFeet(metres) : metres);
}

// The design's lines: its side and angle, what the side is in quarter waves at each
// frequency, its size and its poles, in the report's unit.
std::string designText(const DesignModel& design, const OptimizeSetup& options, std::string_view title) {
    // A refused design has no side, and its line ends here, before the first entry of `designs` is
    // read below.
    if (!design.sideM) return std::string(title) + ": refused: " + design.refusal + "\n";
    const DistanceUnit unit = options.request.unit;
    const std::string in = " " + std::string(unitWord(unit));
    // The sheet comes back already in the report's unit, so its lengths are printed as they are,
    // whatever the M in their names says. The height is not taken from the sheet and goes through
    // lengthText instead.
    const Worksheet& sheet = designIn(design.designs.front(), unit).sheet;
    const RhombusCorners poles = rhombusCorners(sheet);
    std::string text = std::string(title) + ": side " + shortestText(sheet.sideLengthM) + in +
                       ", leg angle " + shortestText(sheet.legAngleDeg) + " deg, height " +
                       lengthText(design.heightM, unit) + in + "\n";
    // The side is one physical length, but its count of quarter waves changes with frequency, so
    // each band's own sheet is read. `designs` and `frequencies` share the band index.
    for (std::size_t band = 0; band < design.designs.size(); ++band) {
        text += "  " + shortestText(design.designs[band].sheet.quarterWaves) +
                " quarter waves a side at " + shortestText(options.frequencies[band]) + " MHz\n";
    }
    return text + "  width " + shortestText(sheet.antennaWidthM) + in + ", length " +
           shortestText(sheet.antennaLengthM) + in + "\n" + "  poles from the centre (" +
           std::string(unitWord(unit)) + "): feed x " + fixedText(poles.feed.x, 2) + ", far x " +
           fixedText(poles.far.x, 2) + ", sides y +-" + fixedText(poles.up.y, 2) + "\n";
}

// Needs a design that was not refused, since side and leg angle are read without a test. The
// lengths stay in metres even in a report in feet, because the line carries no option for the
// unit.
std::string reproduceLine(const Report& report, const DesignModel& best, Single frequencyMHz) {
    const ModelOptions& model = report.options.request.model;
    std::string line = std::string(toolName) + " model --frequency " + shortestText(frequencyMHz) +
                       " --side " + shortestText(*best.sideM) + " --leg-angle " +
                       shortestText(*best.legAngleDeg) + " --height " + shortestText(best.heightM);
    // Ground and wire are written only where the request set them; otherwise the line leaves them
    // out and the model command's own defaults apply.
    if (model.ground) line += " --ground " + std::string(groundModelOf(*model.ground).name);
    if (model.wireDiameterMm) line += " --wire-diameter " + shortestText(*model.wireDiameterMm);
    if (!terminated(report.options)) line += " --unterminated";
    // The PEP alone is tested because rateResistors refuses a request that gives one of the pair
    // without the other.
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
        // The range is read from the elevations of the goal itself, so the text names what the
        // search was given. Reading the first and last needs a list that is not empty.
        const std::vector<double>& elevations = goalOf(options).pathElevationsDeg;
        return "the mean gain on the axis along the path over the modes " + modes +
               ",\n  every degree from " + generalText(elevations.front(), 4) + " to " +
               generalText(elevations.back(), 4) + " deg (" + std::to_string(elevations.size()) +
               " elevations)";
    }
    // The elevation is named only for the axis goal; the front's peak is not tied to one.
    return optimize.goal == OptimizeGoal::Axis
               ? "the gain on the axis at " + shortestText(optimize.elevationDeg) + " deg elevation"
               : std::string("the peak gain in the front sector");
}

// What else held the search: the heights it tried and the resistors' rating, in words.
// ", at a height of 20 m"; ", at heights of 15, 20 and 25 m, each of the 16.666666
// resistors of 30 W within its rating at 1000 W PEP".
std::string constraintText(const OptimizeSetup& options) {
    const DistanceUnit unit = options.request.unit;
    std::string heights;
    for (std::size_t n = 0; n < options.heights.size(); ++n) {
        // The last height is joined by "and", the others by commas. With three heights, n = 0 adds
        // nothing before it, n = 1 a comma, and n = 2 "and", as n + 1 is then 3. A single height
        // takes the first case.
        heights += (n == 0 ? "" : n + 1 == options.heights.size() ? " and " : ", ") +
                   lengthText(options.heights[n], unit);
    }
    std::string text = (options.heights.size() == 1 ? ", at a height of " : ", at heights of ") +
                       heights + " " + std::string(unitWord(unit));
    if (const std::optional<ResistorRating> rating = ratingOf(options)) {
        text += ", each of the " + generalText(rating->count, 8) + " resistors of " +
                generalText(rating->ratingWatts, 8) + " W within its rating at " +
                generalText(rating->pepWatts, 8) + " W PEP";
    }
    return text;
}

}  // namespace

// `tests` may be empty or shorter than the bands, as for a design that was not tested, so the
// index is checked before the entry is read.
std::optional<AverageGainTest> averageGainAt(const DesignModel& design, std::size_t band) {
    if (band >= design.tests.size() || !design.tests[band].output) return std::nullopt;
    return averageGainTest(*design.tests[band].output);
}

// The order of the fields matters: textReport pairs the two designs' rows by position, not by key.
// The path's fields go in front, and the average-gain test's at the end, where a design without
// the test lacks only the last rows and the others stay level.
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
    if (const std::optional<AverageGainTest> test = averageGainAt(design, band)) {
        // The third text is the rounded one that the text report prints, the fourth a finer or
        // plain value. A test without an average shows "-" and leaves the fourth empty.
        fields.push_back({"average_gain_test_db", "average-gain test (dB)",
                          test->averageDb ? fixedText(*test->averageDb, 2) : "-",
                          test->averageDb ? generalText(*test->averageDb, 6) : ""});
        fields.push_back({"average_gain_test_passed",
                          "  within " + fixedText(averageGainToleranceDb, 1) + " dB",
                          test->passed ? "yes" : "no", test->passed ? "true" : "false"});
    }
    return fields;
}

// An empty answer means that the band has figures. A refused design has no models at all and gives
// its refusal for every band; otherwise `band` must be within `models`.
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

// Expects both designs in `designs`, the best first, and a search that found a best with a value,
// as these are read without a test.
std::string textReport(const Report& report) {
    const OptimizeSetup& options = report.options;
    const OptimizeRequest& optimize = options.request;
    const std::string in = " " + std::string(unitWord(optimize.unit));
    std::string text = "optimize: " + mhzList(options.frequencies) + " on " +
                       (report.placed ? "the real site, the rhombus placed on it below\n"
                                      : "a site " + lengthText(optimize.maxWidthM, optimize.unit) +
                                            in + " wide and " +
                                            lengthText(optimize.maxLengthM, optimize.unit) + in +
                                            " long\n");
    // A plan is made only from a request with a path, so the path can be read here without a test
    // of its own.
    if (options.plan) {
        for (const std::string& line : pathLines(*options.request.path, *options.plan)) {
            text += line + "\n";
        }
        text += "\n";
    }
    text += "goal: " + goalText(options);
    // With one frequency there is nothing to fold, so the worst or the mean is left unsaid.
    if (options.frequencies.size() > 1) {
        text += optimize.over == GoalFold::Worst ? ", the worst of the frequencies"
                                                 : ", the mean of the frequencies";
    }
    text += constraintText(options);
    text += "\nsearch: " + std::string(searchEndWord(report.search.end)) + " after " +
            std::to_string(report.search.evaluations) + " evaluations in " +
            std::to_string(report.search.batches) + " batches, goal " +
            fixedText(*report.search.best->value, 2) + " dBi" + report.unmodelled + "\n\n";
    text += designText(report.designs[0], options, "best design");
    text += designText(report.designs[1], options, "table's design");
    for (std::size_t band = 0; band < options.frequencies.size(); ++band) {
        // The widths of 44, 10 and 10 are those of the rows below, which keeps the headings above
        // their columns.
        text += "\n" + padded(shortestText(options.frequencies[band]) + " MHz", 44) +
                rightAligned("best", 10) + rightAligned("table", 10) + "\n";
        const std::vector<FigureField> best = fieldsAt(report, report.designs[0], band);
        const std::vector<FigureField> table = fieldsAt(report, report.designs[1], band);
        // The labels come from the best design, or from the table's where the best has no figures
        // in this band. If the best has 12 rows and the table's design 10, the last two show "-"
        // in the table's column.
        const std::vector<FigureField>& rows = best.empty() ? table : best;
        for (std::size_t n = 0; n < rows.size(); ++n) {
            text += padded("  " + rows[n].label, 44) +
                    rightAligned(n < best.size() ? best[n].text : "-", 10) +
                    rightAligned(n < table.size() ? table[n].text : "-", 10) + "\n";
        }
        // The reasons follow the figures, so a column of "-" is explained just below it; a design
        // with good figures adds no line.
        for (const DesignModel& design : report.designs) {
            const std::string problem = invalidText(design, band);
            if (!problem.empty()) text += "  " + std::string(design.role) + ": " + problem + "\n";
        }
    }
    text += "\nthe same rhombus by itself:\n";
    // Each line names a single frequency, so a request for three bands gives three commands for
    // the same rhombus.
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
    // Reached only by a value outside the three formats; having no default case lets a compiler
    // warn when a new format is not handled above.
    return {};
}

}  // namespace rhombic
