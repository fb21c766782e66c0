// The page's model: the same parser, figures and plots as rhombic-calc's, their results as
// JSON for the page's script.
#include "page/page_model.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>
#include <variant>
#include <vector>

#include "export/nec_deck.hpp"
#include "export/real_text.hpp"
#include "model/figures.hpp"
#include "model/nec_output.hpp"
#include "model/pattern_plot.hpp"
#include "model/refinement.hpp"
#include "model/verdict.hpp"

namespace rhombic {
namespace {

// `text` as a JSON string, quotes included.
std::string quoted(std::string_view text) {
    std::string json(1, '"');
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {   // a control character?
            std::array<char, 8> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x", c);
            json += escaped.data();
        } else {
            json += c;
        }
    }
    return json + '"';
}

// {"name":value,...} from name and JSON-value pairs.
std::string object(const std::vector<std::pair<std::string_view, std::string>>& members) {
    std::string json(1, '{');
    for (const auto& [name, value] : members) {
        if (json.size() > 1) json += ',';
        json += quoted(name) + ':' + value;
    }
    return json + '}';
}

// To 17 digits, which reads back as the same double; null when not finite.
std::string number(double value) {
    return std::isfinite(value) ? generalText(value, 17) : "null";
}

// The gains at the model's elevations, named as in the model's record.
std::string elevationsArray(const std::vector<ElevationGain>& gains) {
    std::string json(1, '[');
    for (const ElevationGain& at : gains) {
        if (json.size() > 1) json += ',';
        json += object({{"elevation_deg", number(at.elevationDeg)},
                        {"axis_dbi", number(at.axisDbi)},
                        {"best_dbi", number(at.best.gainDbi)},
                        {"best_azimuth_deg", number(at.best.direction.azimuthDeg)}});
    }
    return json + ']';
}

std::string figuresObject(const ModelFigures& figures) {
    const Verdict verdict = modelVerdict(figures, VerdictSymbols::Typographic);
    return object({
        {"peak_dbi", number(figures.peak.gainDbi)},
        {"peak_elevation_deg", number(figures.peak.direction.elevationDeg)},
        {"peak_azimuth_deg", number(figures.peak.direction.azimuthDeg)},
        {"axis_at_peak_elevation_dbi", number(figures.axisAtPeakElevationDbi)},
        {"front_to_back_db", number(figures.frontToBackDb)},
        {"feed_resistance_ohm", number(figures.feed.impedanceOhm.real())},
        {"feed_reactance_ohm", number(figures.feed.impedanceOhm.imag())},
        {"swr_600", number(figures.feed.swrOn600)},
        {"swr_50_via_12_to_1", number(figures.feed.swrOn50Via12To1)},
        {"swr_800", number(figures.feed.swrOn800)},
        {"swr_50_via_16_to_1", number(figures.feed.swrOn50Via16To1)},
        {"front_to_rear_db", number(figures.frontToRearDb)},
        {"beamwidth_azimuth_deg", number(figures.azimuthBeamwidthDeg)},
        {"beamwidth_elevation_deg", number(figures.elevationBeamwidthDeg)},
        {"sky_share", number(figures.power.skyShare)},
        {"termination_share", number(figures.power.terminationShare)},
        {"wire_loss_share", number(figures.power.wireLossShare)},
        {"ground_loss_share", number(figures.power.groundLossShare)},
        {"elevations", elevationsArray(figures.atElevations)},
        {"split", figures.split ? "true" : "false"},
        {"verdict", quoted(verdict.sentence)},
        {"seek_better", verdict.seekBetter ? quoted(seekBetterText) : "null"},
    });
}

}  // namespace

namespace {

FigureRequest pageRequest(bool terminated) {
    FigureRequest request;
    if (terminated) request.termination = TerminationLoad{};
    return request;
}

PageModel modelOf(const NecOutput& output, bool terminated, std::string_view title);

}  // namespace

PageModel pageModel(std::string_view necOutput, bool terminated, std::string_view title) {
    const std::variant<NecOutput, OutputError> parsed = parseNecOutput(necOutput);
    if (const OutputError* error = std::get_if<OutputError>(&parsed)) {
        return {object({{"error", quoted(error->message)}}), {}, {}, {}};
    }
    return modelOf(std::get<NecOutput>(parsed), terminated, title);
}

std::string pageRefinementDeck(std::string_view deck, std::string_view necOutput, bool terminated) {
    const std::variant<NecOutput, OutputError> parsed = parseNecOutput(necOutput, deck);
    const NecOutput* output = std::get_if<NecOutput>(&parsed);
    if (output == nullptr) return {};
    const FiguresResult result = modelFigures(*output, pageRequest(terminated));
    const ModelFigures* figures = std::get_if<ModelFigures>(&result);
    if (figures == nullptr) return {};
    const std::vector<PatternGrid> grids = refinementGrids(*output, *figures);
    return withPatternCards(deck, grids);
}

PageModel pageModel(std::string_view necOutput, std::string_view refinedOutput, bool terminated,
                    std::string_view title) {
    const std::variant<NecOutput, OutputError> parsed = parseNecOutput(necOutput);
    const std::variant<NecOutput, OutputError> fine = parseNecOutput(refinedOutput);
    if (!std::holds_alternative<NecOutput>(parsed) || !std::holds_alternative<NecOutput>(fine)) {
        return pageModel(necOutput, terminated, title);
    }
    return modelOf(withFinerPatterns(std::get<NecOutput>(parsed), std::get<NecOutput>(fine)),
                   terminated, title);
}

namespace {

PageModel modelOf(const NecOutput& output, bool terminated, std::string_view title) {
    const FiguresResult result = modelFigures(output, pageRequest(terminated));
    if (const InvalidModel* invalid = std::get_if<InvalidModel>(&result)) {
        return {object({{"invalid", quoted(checkName(invalid->check))},
                        {"detail", quoted(invalid->detail)},
                        {"remedy", quoted(invalid->remedy)}}),
                {}, {}, {}};
    }
    if (const FigureError* error = std::get_if<FigureError>(&result)) {
        return {object({{"error", quoted(error->message)}}), {}, {}, {}};
    }
    const ModelFigures& figures = std::get<ModelFigures>(result);
    return {figuresObject(figures), patternSvg(output, figures, PlotCut::Azimuth, title),
            patternSvg(output, figures, PlotCut::Elevation, title), patternCsv(output)};
}

}  // namespace

}  // namespace rhombic
