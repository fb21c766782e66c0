// The page's model: the same parser, figures and plots as rhombic-calc's, their results as
// JSON for the page's script.
#include "page/page_model.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "export/nec_deck.hpp"
#include "export/real_text.hpp"
#include "export/records.hpp"
#include "model/convergence.hpp"
#include "model/figure_table.hpp"
#include "model/figures.hpp"
#include "model/nec_output.hpp"
#include "model/pattern_plot.hpp"
#include "model/refinement.hpp"
#include "model/verdict.hpp"

namespace rhombic {
namespace {

// `text` as a JSON string, quotes included.
std::string quoted(std::string_view text) {
    // Parentheses choose the count-and-character constructor; braces would make a two-character
    // string of code 1 and the quote.
    std::string json(1, '"');
    for (const char c : text) {
        // A quote or backslash gets a backslash in front, so a"b turns into "a\"b" and cannot end
        // the JSON string early.
        if (c == '"' || c == '\\') {
            json += '\\';
            // The cast matters where char is signed: bytes from 0x80 up would otherwise compare as
            // negative and be escaped as control characters.
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {   // a control character?
            std::array<char, 8> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x", c);
            json += escaped.data();
        } else {
            // Bytes from 0x80 up pass through unchanged, so UTF-8 text stays as it came.
            json += c;
        }
    }
    return json + '"';
}

// {"name":value,...} from name and JSON-value pairs.
std::string object(const std::vector<std::pair<std::string_view, std::string>>& members) {
    // Names are quoted here but values go in verbatim, so a caller passes finished JSON, such as
    // the result of quoted().
    std::string json(1, '{');
    for (const auto& [name, value] : members) {
        // A size above 1 means a member already follows the brace, so the first one gets no comma
        // and an empty list gives {}.
        if (json.size() > 1) json += ',';
        json += quoted(name) + ':' + value;
    }
    return json + '}';
}

// Numbers to 17 digits, which read back as the same doubles.
constexpr int fullDigits = 17;

// The figures, the gains at each elevation, each with its text, the convergence with
// `spreads`, and the verdict.
std::string figuresObject(const ModelFigures& figures, const FigureSpreads* spreads,
                          bool convergenceAsked) {
    Record record = figureRecord(&figures, spreads, fullDigits);
    std::vector<Record> elevations;
    for (const ElevationGain& at : figures.atElevations) {
        Record item = elevationRecord(generalText(at.elevationDeg, fullDigits), &at, fullDigits);
        item.push_back(recordGroup("texts", elevationTexts(at)));
        elevations.push_back(std::move(item));
    }
    record.push_back(recordList("elevations", elevations));
    record.push_back(recordGroup("texts", figureTexts(figures, spreads)));
    // Three outcomes: spreads give the list, a convergence asked for but not reached gives an
    // entry without a number, and one not asked for leaves the member out.
    if (spreads != nullptr) {
        record.push_back(convergenceList(*spreads, fullDigits));
    } else if (convergenceAsked) {   // a denser run gave no figures
        record.push_back(noNumber("convergence"));
    }
    const Verdict verdict = modelVerdict(figures, VerdictSymbols::Typographic);
    record.push_back({"verdict", RecordField::Kind::Word, verdict.sentence});
    // The member is present either way, so the script finds seek_better whether or not the verdict
    // has the advice.
    record.push_back(verdict.seekBetter
                         ? RecordField{"seek_better", RecordField::Kind::Word,
                                       std::string(seekBetterText)}
                         : noNumber("seek_better"));
    return jsonObject(record);
}

}  // namespace

namespace {

// Every path to modelFigures in this file builds its request here, so the refinement deck and the
// model shown rest on the same termination setting.
FigureRequest pageRequest(bool terminated) {
    FigureRequest request;
    if (terminated) request.termination = TerminationLoad{};
    return request;
}

// The output of a deck with its refinement's finer patterns where that reads; the reader's
// complaint where the deck's own output does not.
std::variant<NecOutput, OutputError> bothRuns(std::string_view necOutput,
                                              std::string_view refinedOutput) {
    std::variant<NecOutput, OutputError> parsed = parseNecOutput(necOutput);
    // With no refined output, or an unreadable first one, the first result stands as it is,
    // complaint included.
    if (!std::holds_alternative<NecOutput>(parsed) || refinedOutput.empty()) return parsed;
    const std::variant<NecOutput, OutputError> fine = parseNecOutput(refinedOutput);
    // An unreadable refinement is dropped without a message; the deck's own patterns still give a
    // full model.
    if (!std::holds_alternative<NecOutput>(fine)) return parsed;
    return withFinerPatterns(std::get<NecOutput>(parsed), std::get<NecOutput>(fine));
}

// The page's model of `output`, with the figures of the denser runs where given (none where
// one of them has none).
PageModel modelOf(const NecOutput& output, bool terminated, std::string_view title,
                  const std::optional<std::array<std::optional<ModelFigures>, 2>>& denser) {
    const FiguresResult result = modelFigures(output, pageRequest(terminated));
    if (const InvalidModel* invalid = std::get_if<InvalidModel>(&result)) {
        // A failed model carries only this JSON object; both plots and the CSV stay empty.
        return {object({{"invalid", quoted(checkName(invalid->check))},
                        {"detail", quoted(invalid->detail)},
                        {"remedy", quoted(invalid->remedy)}}),
                {}, {}, {}};
    }
    if (const FigureError* error = std::get_if<FigureError>(&result)) {
        return {object({{"error", quoted(error->message)}}), {}, {}, {}};
    }
    // The other two outcomes have returned above, so this get cannot throw. The reference points
    // into `result`, which lives until the return.
    const ModelFigures& figures = std::get<ModelFigures>(result);
    std::optional<FigureSpreads> spreads;
    // Spreads need both denser runs. With one missing they stay empty, yet denser.has_value()
    // below still reports that convergence was asked for.
    if (denser && (*denser)[0] && (*denser)[1]) {
        spreads = figureSpreads({&figures, &*(*denser)[0], &*(*denser)[1]});
    }
    return {figuresObject(figures, spreads ? &*spreads : nullptr, denser.has_value()),
            patternSvg(output, figures, PlotCut::Azimuth, title),
            patternSvg(output, figures, PlotCut::Elevation, title), patternCsv(output)};
}

// Parses the raw texts, then hands over to the overload above; a reader's complaint takes the same
// "error" form as a failure of the figures.
PageModel modelOf(std::string_view necOutput, std::string_view refinedOutput, bool terminated,
                  std::string_view title,
                  const std::optional<std::array<std::optional<ModelFigures>, 2>>& denser) {
    const std::variant<NecOutput, OutputError> parsed = bothRuns(necOutput, refinedOutput);
    if (const OutputError* error = std::get_if<OutputError>(&parsed)) {
        return {object({{"error", quoted(error->message)}}), {}, {}, {}};
    }
    return modelOf(std::get<NecOutput>(parsed), terminated, title, denser);
}

}  // namespace

PageModel pageModel(std::string_view necOutput, bool terminated, std::string_view title) {
    // The empty refined output makes bothRuns return the first parse alone, and nullopt leaves
    // convergence out of the JSON.
    return modelOf(necOutput, {}, terminated, title, std::nullopt);
}

// Gives an empty string when the output cannot be read or yields no figures, since the finer grids
// are derived from both. Otherwise the result is `deck` with pattern cards for those grids.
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
    return modelOf(necOutput, refinedOutput, terminated, title, std::nullopt);
}

PageModel pageConvergedModel(const std::array<PageRuns, 3>& runs, bool terminated,
                             std::string_view title) {
    std::array<std::optional<ModelFigures>, 2> denser;
    // Slot n takes run n + 1, so runs[1] and runs[2] fill it, while runs[0] is the model shown. A
    // run that fails leaves its slot empty and its message is not passed on.
    for (std::size_t n = 0; n < denser.size(); ++n) {
        const std::variant<NecOutput, OutputError> parsed =
            bothRuns(runs[n + 1].necOutput, runs[n + 1].refinedOutput);
        if (const NecOutput* output = std::get_if<NecOutput>(&parsed)) {
            FiguresResult result = modelFigures(*output, pageRequest(terminated));
            if (ModelFigures* figures = std::get_if<ModelFigures>(&result)) {
                // Moved out because `result` ends with this pass of the loop.
                denser[n] = std::move(*figures);
            }
        }
    }
    // Passing the array makes the outer optional hold a value even when both slots are empty,
    // which marks convergence as asked for.
    return modelOf(runs[0].necOutput, runs[0].refinedOutput, terminated, title, denser);
}

}  // namespace rhombic
