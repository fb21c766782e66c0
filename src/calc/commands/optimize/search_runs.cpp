// optimize's figures as fields, each as the figures' table writes it: the text with the
// digits of its usual spread, the record to 6 significant digits.
#include "calc/commands/optimize/search_runs.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "export/real_text.hpp"
#include "export/records.hpp"
#include "model/figure_table.hpp"

namespace rhombic {
namespace {

// A figure's two texts: for the text report and for the records.
struct Shown {
    std::string text;
    std::string record;
};

// A field of the table: its label indented by its depth, its text and its record's text.
FigureField field(std::string name, std::string_view label, int depth, std::string text,
                  const RecordField& record) {
    return {std::move(name), std::string(2 * static_cast<std::size_t>(depth), ' ') + std::string(label),
            std::move(text), record.kind == RecordField::Kind::None ? "" : record.text};
}

// "10" for 10 degrees, "7.5" for 7.5: the elevation in a field's name.
std::string elevationName(double deg) { return generalText(deg, 4); }

// Adds to `fields`, for each elevation asked for, the gain on the axis and the best gain
// with its azimuth.
void addElevationFields(std::vector<FigureField>& fields, const ModelFigures& figures) {
    for (const ElevationGain& at : figures.atElevations) {
        const std::string deg = elevationName(at.elevationDeg);
        for (const ElevationFigureDescription& figure : elevationFigureTable) {
            const double value = figure.value(at);
            fields.push_back(field(atElevation(figure.flatName, deg),
                                   atElevation(figure.label, deg), figure.depth,
                                   elevationText(figure, at),
                                   figureField(figure.name, figure.digits.unit, value)));
        }
    }
}

// "3 to 7 deg", "4 deg": the whole degrees a mode is sampled on.
std::string sampledText(const std::vector<double>& elevationsDeg) {
    std::string text = generalText(elevationsDeg.front(), 4);
    if (elevationsDeg.size() > 1) text += " to " + generalText(elevationsDeg.back(), 4);
    return text + " deg";
}

Shown gainOrNone(std::optional<double> db) {
    if (!db) return {"-", ""};
    const FigureDigits& digits = describe(Figure::AxisAtPeakElevation).digits;
    return {figureText(digits, *db), figureField("", digits.unit, *db).text};
}

FigureField figure(std::string name, std::string label, Shown shown) {
    return {std::move(name), std::move(label), std::move(shown.text), std::move(shown.record)};
}

}  // namespace

std::vector<FigureField> pathGoalFields(const NecOutput& output, std::span<const GoalMode> modes) {
    const RhombusGoal goal = pathGoal(modes, GoalFold::Worst);
    std::vector<FigureField> fields{figure("path_goal_dbi", "on the path: the goal (dBi)",
                                           gainOrNone(meanAxisGain(output, goal.pathElevationsDeg)))};
    for (const GoalMode& mode : modes) {
        const std::string name = modeName(mode.mode);
        fields.push_back(figure("mode_" + name + "_dbi",
                                "  " + name + ", " + sampledText(mode.elevationsDeg) + " (dBi)",
                                gainOrNone(meanAxisGain(output, mode.elevationsDeg))));
    }
    return fields;
}

std::vector<FigureField> figureFields(const ModelFigures& figures,
                                      const std::optional<ResistorRating>& resistors) {
    std::vector<FigureField> fields;
    for (const FigureDescription& figure : figureTable) {
        const double value = figure.value(figures);
        fields.push_back(field(std::string(figure.name), figure.label, figure.depth,
                               figureText(figure.figure, figures),
                               figureField(figure.name, figure.digits.unit, value)));
        // the gains at each elevation after the one at the peak's
        if (figure.figure == Figure::AxisAtPeakElevation) addElevationFields(fields, figures);
    }
    if (resistors) {
        for (const ResistorFigureDescription& figure : resistorFigureTable) {
            const double value = figure.value(figures.power, *resistors);
            fields.push_back(field(std::string(figure.name), figure.label, figure.depth,
                                   resistorText(figure, figures.power, *resistors),
                                   figureField(figure.name, figure.digits.unit, value)));
        }
    }
    return fields;
}

}  // namespace rhombic
