// The optimize command: the search's batches as quick engine runs, the rating of the
// termination at every frequency, the full model of the best and of the table's design, and
// the report.
//
// A candidate of the search lies on a lattice of centimetres and hundredths of a degree; its
// side and angle become Singles through their two-decimal text, as `model --side` reads them,
// so the printed values give the same rhombus and the same figures.
#include "calc/optimize.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "calc/model_runs.hpp"
#include "calc/refined_runs.hpp"
#include "calc/search_runs.hpp"
#include "calc/site_command.hpp"
#include "calc/texts.hpp"
#include "design/rhombus_geometry.hpp"
#include "engine/nec_engine.hpp"
#include "engine/run_decks.hpp"
#include "export/grounds.hpp"
#include "export/path_output.hpp"
#include "export/plan_drawing.hpp"
#include "export/real_text.hpp"
#include "export/records.hpp"
#include "model/pattern_plot.hpp"
#include "model/rhombus_goal.hpp"
#include "model/rhombus_search.hpp"
#include "path/path_plan.hpp"
#include "termination/buildable_network.hpp"

namespace rhombic {
namespace {

constexpr std::string_view commandWord = "optimize";
constexpr int stoppedStatus = 130;   // as a shell reports a run that Ctrl-C ended
constexpr int invalidStatus = 1;
constexpr int missingEngineStatus = 3;
constexpr int engineFailedStatus = 4;
constexpr Single terminationOhm = 800;   // the deck's load

struct Options {
    const Request& request;
    std::vector<Single> frequencies;   // as given
    Single lowestMHz;                  // the search's and the table's frequency
    std::vector<Single> heights;       // as given, or the default
    std::optional<ResistorRating> resistors;
    std::optional<PathPlan> plan;      // with --from and --to
    std::vector<GoalMode> goalModes;   // the plan's modes that the goal takes
};

ModelOptions deckOptions(const Options& options, Single heightM) {
    ModelOptions model = options.request.model;
    model.heightM = heightM;
    return model;
}

bool terminated(const Options& options) { return options.request.model.terminated.value_or(true); }

RhombusGoal goalOf(const Options& options) {
    const OptimizeRequest& optimize = options.request.optimize;
    if (options.plan) return pathGoal(options.goalModes, optimize.over);
    return {optimize.goal, static_cast<double>(optimize.elevationDeg), optimize.over, {}};
}

// Every quick run of the search, to say what would qualify when nothing does.
struct RatedCandidate {
    RhombusCandidate candidate;
    double goalDbi;       // over the frequencies, the rating aside
    double ratingShare;   // the most any frequency asks of a resistor
};

class QuickEvaluator {
public:
    QuickEvaluator(const Options& options, const std::atomic<bool>* stop,
                   const EngineSetting& setting, std::string_view version)
        : options_(options), goal_(goalOf(options)), stop_(stop), setting_(setting),
          version_(version) {}

    // The candidates the search is likely to ask for next, to run on engines left idle.
    void likelyNext(std::span<const RhombusCandidate> candidates) {
        likely_.assign(candidates.begin(), candidates.end());
    }

    std::vector<std::optional<double>> operator()(std::span<const RhombusCandidate> batch) {
        const std::size_t bands = options_.frequencies.size();
        std::vector<std::optional<QuickFigures>> runs(batch.size() * bands);
        const RhombusGoal& goal = goal_;
        // the rating only where the deck has the termination
        const std::optional<TerminationRating> rating =
            terminated(options_) ? options_.resistors : std::nullopt;
        // every deck of the batch not run ahead; those too large for the engine are left
        // out at once
        std::vector<std::string> decks;
        std::vector<std::size_t> runIndex;   // of each deck, its place in `runs`
        std::vector<RunEnd> ends(runs.size(), RunEnd::Ran);
        for (std::size_t index = 0; index < runs.size(); ++index) {
            const RunKey key = keyOf(batch[index / bands], index % bands);
            if (const auto found = ranAhead_.find(key); found != ranAhead_.end()) {
                runs[index] = found->second;
                continue;
            }
            std::string deck = deckOf(key);
            if (deckSizeProblem(setting_, deck)) {
                ends[index] = RunEnd::TooLarge;
            } else {
                decks.push_back(std::move(deck));
                runIndex.push_back(index);
            }
        }
        // then those of the likely candidates, run only by engines the batch leaves idle
        const std::size_t needed = decks.size();
        std::vector<RunKey> aheadKeys;
        for (const RhombusCandidate& candidate : likely_) {
            for (std::size_t band = 0; band < bands; ++band) {
                const RunKey key = keyOf(candidate, band);
                if (ranAhead_.contains(key)) continue;
                std::string deck = deckOf(key);
                if (deckSizeProblem(setting_, deck)) continue;
                decks.push_back(std::move(deck));
                aheadKeys.push_back(key);
            }
        }
        likely_.clear();
        const std::vector<std::string_view> run(decks.begin(), decks.end());
        RunLimits limits = setting_.limits;
        limits.stop = stop_;
        limits.ahead = aheadKeys.size();
        std::mutex aheadLock;
        runDecks(*setting_.engine, run, limits, [&](std::size_t at, EngineResult result) {
            if (at >= needed) {   // a run ahead: kept only as a good result
                if (result.outcome != EngineOutcome::Done) return;
                std::variant<NecOutput, OutputError> parsed = parseNecOutput(result.text);
                if (std::holds_alternative<OutputError>(parsed)) return;
                const QuickFigures quick = readQuick(std::get<NecOutput>(parsed), goal, rating);
                const std::lock_guard<std::mutex> hold(aheadLock);
                ranAhead_.emplace(aheadKeys[at - needed], quick);
                return;
            }
            const std::size_t index = runIndex[at];
            switch (result.outcome) {
            case EngineOutcome::Done: break;
            case EngineOutcome::TimedOut: ends[index] = RunEnd::TimedOut; return;
            case EngineOutcome::Refused: ends[index] = RunEnd::TooLarge; return;
            case EngineOutcome::Stopped: return;   // a run Ctrl-C ended is no result
            default:
                if (stopped()) return;
                throw EngineProblem{result.message};
            }
            std::variant<NecOutput, OutputError> parsed = parseNecOutput(result.text, run[at]);
            if (const OutputError* error = std::get_if<OutputError>(&parsed)) {
                throw EngineProblem{"the engine's output could not be read: " + error->message};
            }
            runs[index] = readQuick(std::get<NecOutput>(parsed), goal, rating);
        });
        std::vector<std::optional<double>> values;
        for (std::size_t c = 0; c < batch.size(); ++c) {
            const auto candidateEnds = std::span(ends).subspan(c * bands, bands);
            const auto has = [&](RunEnd end) {
                return std::find(candidateEnds.begin(), candidateEnds.end(), end) != candidateEnds.end();
            };
            if (has(RunEnd::TooLarge)) ++leftOut_;
            else if (has(RunEnd::TimedOut)) ++timedOut_;
            const CandidateGoal candidate = candidateGoal(
                std::span(runs).subspan(c * bands, bands), options_.request.optimize.over);
            if (candidate.goalDbi) {
                rated_.push_back({batch[c], *candidate.goalDbi, candidate.ratingShare});
            }
            values.push_back(candidate.value);
        }
        return values;
    }

    const std::vector<RatedCandidate>& rated() const { return rated_; }
    // The candidates left out as too large for the engine, and those whose run timed out.
    int leftOut() const { return leftOut_; }
    int timedOut() const { return timedOut_; }
    std::chrono::milliseconds timeout() const { return setting_.timeout; }

    DesignResult rhombusAt(Single frequencyMHz, const RhombusCandidate& candidate) const {
        return siteRhombus(frequencyMHz, options_.request.maxWidthM, options_.request.maxLengthM,
                           latticeSingle(candidate.sideM), latticeSingle(candidate.legAngleDeg));
    }

    Single heightOf(const RhombusCandidate& candidate) const {
        for (const Single height : options_.heights) {
            if (static_cast<double>(height) == candidate.heightM) return height;
        }
        return options_.heights.front();
    }

private:
    enum class RunEnd { Ran, TooLarge, TimedOut };

    bool stopped() const { return stop_ != nullptr && stop_->load(); }

    // A candidate's run at one band: side, angle, height and the band's index.
    using RunKey = std::tuple<double, double, double, std::size_t>;

    static RunKey keyOf(const RhombusCandidate& candidate, std::size_t band) {
        return {candidate.sideM, candidate.legAngleDeg, candidate.heightM, band};
    }

    std::string deckOf(const RunKey& key) const {
        const RhombusCandidate candidate{std::get<0>(key), std::get<1>(key), std::get<2>(key)};
        return quickDeck(options_.frequencies[std::get<3>(key)], options_.request.maxWidthM,
                         options_.request.maxLengthM, candidate,
                         deckOptions(options_, heightOf(candidate)), goal_, version_);
    }

    const Options& options_;
    RhombusGoal goal_;
    std::vector<RhombusCandidate> likely_;
    std::map<RunKey, QuickFigures> ranAhead_;   // the runs made ahead of need, as read
    const std::atomic<bool>* stop_;
    const EngineSetting& setting_;
    std::string_view version_;
    std::vector<RatedCandidate> rated_;
    int leftOut_ = 0;
    int timedOut_ = 0;
};

// "; 3 candidates left out as too large for the engine; 2 candidates past the engine timeout
// of 60 s, counted as failed": what the search could not model, for its end line; "" when
// it modelled all.
std::string unmodelledText(int leftOut, int timedOut, std::chrono::milliseconds timeout) {
    const auto candidates = [](int count) {
        return std::to_string(count) + (count == 1 ? " candidate" : " candidates");
    };
    std::string text;
    if (leftOut > 0) text += "; " + candidates(leftOut) + " left out as too large for the engine";
    if (timedOut > 0) {
        text += "; " + candidates(timedOut) + " past the engine timeout of " + durationText(timeout) +
                ", counted as failed";
    }
    return text;
}

// The full model of one design at each frequency.
struct DesignModel {
    std::string_view role;         // "best", "table"
    std::optional<Single> sideM;   // none: refused
    std::optional<Single> legAngleDeg;
    Single heightM = 0;
    std::string refusal;                   // "too wide", "too long"
    std::vector<DesignResult> designs;     // at each frequency
    std::vector<ModelRun> models;         // at each frequency, as model runs them
};

std::vector<double> figureElevations(const OptimizeRequest& optimize) {
    std::vector<double> elevations{5, 10, 15, 20};
    const double goal = static_cast<double>(optimize.elevationDeg);
    if (optimize.goal == OptimizeGoal::Axis &&
        std::find(elevations.begin(), elevations.end(), goal) == elevations.end()) {
        elevations.push_back(goal);
        std::sort(elevations.begin(), elevations.end());
    }
    return elevations;
}

std::string mhzList(const std::vector<Single>& frequencies) {
    std::string text;
    for (const Single mhz : frequencies) text += (text.empty() ? "" : ", ") + shortestText(mhz);
    return text + " MHz";
}

// The figures as a record: views of `fields`' names, which must outlive it.
RecordField figureRecordField(const FigureField& field) {
    if (field.record.empty()) return {field.name, RecordField::Kind::None, {}};
    const bool flag = field.record == "true" || field.record == "false";
    return {field.name, flag ? RecordField::Kind::Flag : RecordField::Kind::Number, field.record};
}

Record figureRecord(const std::vector<FigureField>& fields) {
    Record record;
    for (const FigureField& field : fields) record.push_back(figureRecordField(field));
    return record;
}

struct Report {
    const Options& options;
    const RhombusSearchResult& search;
    std::vector<DesignModel> designs;   // the best, then the table's
    std::vector<double> elevations;
    std::string unmodelled;   // unmodelledText of the search
    std::optional<SitePlacement> placed = std::nullopt;   // on the real site, the best's
};

std::optional<ResistorRating> ratingOf(const Options& options) {
    return terminated(options) ? options.resistors : std::nullopt;
}

// The fields of one design's model at one band; empty where it has no figures.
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

// "invalid: feed resistance > 0 (feed resistance -10.2 ohm)", or "" for a good model.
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

Record designRecordOf(const DesignModel& design, const Options& options) {
    Record record{{"design", RecordField::Kind::Word, std::string(design.role)}};
    if (!design.sideM) {
        record.push_back({"refused", RecordField::Kind::Word,
                          design.refusal == "too wide" ? "too_wide" : "too_long"});
        return record;
    }
    const Worksheet& sheet = design.designs.front().sheet;
    const RhombusCorners poles = rhombusCorners(sheet);
    const auto number = [](std::string_view name, std::string text) {
        return RecordField{name, RecordField::Kind::Number, std::move(text)};
    };
    record.push_back(number("side_m", shortestText(sheet.sideLengthM)));
    record.push_back(number("leg_angle_deg", shortestText(sheet.legAngleDeg)));
    record.push_back(number("quarter_waves", shortestText(sheet.quarterWaves)));
    record.push_back(number("quarter_waves_at_mhz", shortestText(options.lowestMHz)));
    record.push_back(number("width_m", shortestText(sheet.antennaWidthM)));
    record.push_back(number("length_m", shortestText(sheet.antennaLengthM)));
    record.push_back(number("height_m", shortestText(design.heightM)));
    record.push_back(number("pole_feed_x_m", fixedText(poles.feed.x, 2)));
    record.push_back(number("pole_far_x_m", fixedText(poles.far.x, 2)));
    record.push_back(number("pole_side_y_m", fixedText(poles.up.y, 2)));
    // the bearing the rhombus's axis is to be turned to
    if (options.plan) record.push_back(number("aim_bearing_deg", shortestText(options.plan->bearingDeg)));
    return record;
}

// The path and the modes of the goal, each with the whole degrees sampled on it.
void addPathGoal(Record& record, const Options& options) {
    record.push_back(recordGroup("path", pathRecord(options.request.path, *options.plan)));
    std::vector<Record> modes;
    for (const GoalMode& mode : options.goalModes) {
        Record fields = hopModeRecord(&mode.mode);
        fields.push_back({"sampled_from_deg", RecordField::Kind::Number,
                          generalText(mode.elevationsDeg.front(), 4)});
        fields.push_back({"sampled_to_deg", RecordField::Kind::Number,
                          generalText(mode.elevationsDeg.back(), 4)});
        modes.push_back(std::move(fields));
    }
    record.push_back(recordList("goal_modes", modes));
}

Record searchRecordOf(const Report& report) {
    const OptimizeRequest& optimize = report.options.request.optimize;
    Record record{
        {"end", RecordField::Kind::Word, std::string(searchEndWord(report.search.end))},
        {"evaluations", RecordField::Kind::Number, std::to_string(report.search.evaluations)},
        {"batches", RecordField::Kind::Number, std::to_string(report.search.batches)},
        {"goal", RecordField::Kind::Word,
         report.options.plan ? "path" : optimize.goal == OptimizeGoal::Axis ? "axis" : "peak"},
        report.options.plan ? noNumber("elevation_deg")
                            : RecordField{"elevation_deg", RecordField::Kind::Number,
                                          shortestText(optimize.elevationDeg)},
        {"over", RecordField::Kind::Word, optimize.over == GoalFold::Worst ? "worst" : "mean"},
    };
    if (report.options.plan) addPathGoal(record, report.options);
    record.push_back(report.search.best ? RecordField{"goal_dbi", RecordField::Kind::Number,
                                                      fixedText(*report.search.best->value, 2)}
                                        : RecordField{"goal_dbi", RecordField::Kind::None, {}});
    return record;
}

std::string jsonReport(const Report& report) {
    std::string text = "{\"search\":" + jsonObject(searchRecordOf(report));
    for (const DesignModel& design : report.designs) {
        std::string object = jsonObject(designRecordOf(design, report.options));
        object.pop_back();
        object += ",\"bands\":[";
        for (std::size_t band = 0; band < report.options.frequencies.size(); ++band) {
            const std::vector<FigureField> fields = fieldsAt(report, design, band);
            Record record{{"frequency_mhz", RecordField::Kind::Number,
                           shortestText(report.options.frequencies[band])}};
            if (design.sideM) {
                record.push_back({"quarter_waves", RecordField::Kind::Number,
                                  shortestText(design.designs[band].sheet.quarterWaves)});
            }
            const std::string problem = invalidText(design, band);
            if (!problem.empty() && design.sideM) {
                record.push_back({"invalid", RecordField::Kind::Word, problem});
            }
            const Record figures = figureRecord(fields);
            record.insert(record.end(), figures.begin(), figures.end());
            object += (band == 0 ? "" : ",") + jsonObject(record);
        }
        text += ",\"" + std::string(design.role) + "\":" + object + "]}";
    }
    if (report.placed) text += ",\"placement\":" + jsonObject(report.placed->record);
    return text + "}\n";
}

// A header row, then a row for each design and band; the figures' columns from the first
// model that has them.
std::string csvReport(const Report& report) {
    std::vector<FigureField> names;
    for (const DesignModel& design : report.designs) {
        for (std::size_t band = 0; band < report.options.frequencies.size() && names.empty();
             ++band) {
            names = fieldsAt(report, design, band);
        }
    }
    std::string text;
    for (const DesignModel& design : report.designs) {
        for (std::size_t band = 0; band < report.options.frequencies.size(); ++band) {
            const std::vector<FigureField> fields = fieldsAt(report, design, band);
            const auto word = [](std::string_view name, std::string value) {
                return RecordField{name, RecordField::Kind::Word, std::move(value)};
            };
            Record record{word("design", std::string(design.role)),
                          {"frequency_mhz", RecordField::Kind::Number,
                           shortestText(report.options.frequencies[band])}};
            const auto optionalNumber = [&](std::string_view name, std::optional<Single> value) {
                record.push_back(
                    value ? RecordField{name, RecordField::Kind::Number, shortestText(*value)}
                          : RecordField{name, RecordField::Kind::None, {}});
            };
            const Worksheet* sheet = design.sideM ? &design.designs[band].sheet : nullptr;
            optionalNumber("side_m", design.sideM);
            optionalNumber("leg_angle_deg", design.legAngleDeg);
            optionalNumber("quarter_waves",
                           sheet ? std::optional(sheet->quarterWaves) : std::nullopt);
            optionalNumber("width_m", sheet ? std::optional(sheet->antennaWidthM) : std::nullopt);
            optionalNumber("length_m", sheet ? std::optional(sheet->antennaLengthM) : std::nullopt);
            optionalNumber("height_m", sheet ? std::optional(design.heightM) : std::nullopt);
            if (report.options.plan) optionalNumber("aim_bearing_deg", report.options.plan->bearingDeg);
            std::string problem = invalidText(design, band);
            std::replace(problem.begin(), problem.end(), ',', ';');
            record.push_back(problem.empty() ? RecordField{"problem", RecordField::Kind::None, {}}
                                             : word("problem", problem));
            for (std::size_t n = 0; n < names.size(); ++n) {
                record.push_back(n < fields.size()
                                     ? figureRecordField(fields[n])
                                     : RecordField{names[n].name, RecordField::Kind::None, {}});
            }
            if (text.empty()) text = csvHeader(record) + "\n";
            text += csvRow(record) + "\n";
        }
    }
    return text;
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
std::string designText(const DesignModel& design, const Options& options, std::string_view title) {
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
std::string goalText(const Options& options) {
    const OptimizeRequest& optimize = options.request.optimize;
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

std::string textReport(const Report& report) {
    const Options& options = report.options;
    const OptimizeRequest& optimize = options.request.optimize;
    std::string text = "optimize: " + mhzList(options.frequencies) + " on " +
                       (report.placed ? "the real site, the rhombus placed on it below\n"
                                      : "a site " + shortestText(options.request.maxWidthM) +
                                            " m wide and " +
                                            shortestText(options.request.maxLengthM) + " m long\n");
    if (options.plan) {
        for (const std::string& line : pathLines(options.request.path, *options.plan)) {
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

// The fewest resistors of `ratingWatts` that make the load within their rating while it
// takes `loadWatts`: the termination screen's network where it has one, else the smallest
// buildable one.
double networkCount(const TerminationResult& screen, Single loadWatts, Single ratingWatts) {
    if (screen.outcome == NetworkOutcome::Network) {
        return static_cast<double>(screen.sheet.resistorCount);
    }
    const std::vector<BuildableNetwork> networks =
        buildableNetworks(terminationOhm, loadWatts, ratingWatts, ResistorSeries::E24, 1);
    return networks.empty() ? 0 : networks.front().count();
}

// Where the rating refused every design: what the best of them would need, bigger resistors
// or more of them.
std::string whatWouldQualify(const Options& options, const std::vector<RatedCandidate>& rated) {
    const auto best =
        std::max_element(rated.begin(), rated.end(),
                         [](const auto& a, const auto& b) { return a.goalDbi < b.goalDbi; });
    const ResistorRating& resistors = *options.resistors;
    const double wattsNeeded = best->ratingShare * resistors.ratingWatts;
    const Single loadWatts = storeSingle(
        Extended::fromDouble(best->ratingShare * resistors.ratingWatts * resistors.count),
        CheckSite::OptimizeNeededLoad);
    const std::vector<BuildableNetwork> networks = buildableNetworks(
        terminationOhm, loadWatts, options.request.resistorWatts, ResistorSeries::E24, 1);
    std::string more;
    if (!networks.empty()) {
        const BuildableNetwork& network = networks.front();
        more = ", or " + std::to_string(network.count()) + " resistors of " +
               generalText(resistors.ratingWatts, 6) + " W (" + std::to_string(network.strings) +
               (network.strings == 1 ? " string of " : " strings of ") +
               std::to_string(network.inSeries) + " x " + shortestText(network.resistorOhms) +
               " ohm)";
    }
    return std::string(commandWord) + ": no design keeps its " + generalText(resistors.count, 6) +
           " resistors of " + generalText(resistors.ratingWatts, 6) +
           " W within their rating at every frequency; the best (side " +
           fixedText(best->candidate.sideM, 2) + " m, leg angle " +
           fixedText(best->candidate.legAngleDeg, 2) + " deg, " + fixedText(best->goalDbi, 2) +
           " dBi) needs resistors of at least " + fixedText(wattsNeeded, 1) + " W each" + more +
           "\n";
}

CalcRun failed(int status, const std::string& message) {
    return {status,
            {},
            std::string(toolName) + ": " + std::string(commandWord) + ": " + message + "\n",
            {}};
}

// The request's frequencies and heights as the search takes them; no resistors yet.
Options optionsOf(const Request& request) {
    const OptimizeRequest& optimize = request.optimize;
    return {request, optimize.frequenciesMHz,
            *std::min_element(optimize.frequenciesMHz.begin(), optimize.frequenciesMHz.end()),
            optimize.heightsM.empty()
                ? std::vector<Single>{request.model.heightM.value_or(defaultHeightM)}
                : optimize.heightsM,
            std::nullopt,
            std::nullopt,
            {}};
}

// Plans `options`' path, where given, and takes its lowest modes for the goal; the usage
// failure where the two places are one or the path has no mode to aim at.
std::optional<CalcRun> planThePath(Options& options) {
    const Request& request = options.request;
    if (!request.pathGiven) return std::nullopt;
    if (request.path.from == request.path.to) return failed(2, "--from and --to are the same place");
    options.plan = planPath(request.path);
    options.goalModes = goalModes(options.plan->modes, request.optimize.modes, request.path.window);
    if (options.goalModes.empty()) {
        return failed(2, "the path has no mode from " +
                             shortestText(request.path.window.lowestDeg) + " to " +
                             shortestText(request.path.window.highestDeg) +
                             " deg to aim at (see rhombic-calc path)");
    }
    return std::nullopt;
}

// Sizes `options`' resistors from --pep and --resistor-watts, where given; the usage failure
// when only one of them is given or no network of them takes half the PEP.
std::optional<CalcRun> rateResistors(Options& options) {
    const Request& request = options.request;
    if ((request.pepWatts > 0) != (request.resistorWatts > 0)) {
        return failed(2, "--pep and --resistor-watts go together");
    }
    if (request.pepWatts <= 0) return std::nullopt;
    // the termination screen's network, sized for half the PEP
    const TerminationResult screen = calculateTermination(request.pepWatts, request.resistorWatts);
    const Single halfPep = storeSingle(widen(request.pepWatts) / 2, CheckSite::OptimizeScreenLoad);
    options.resistors = ResistorRating{networkCount(screen, halfPep, request.resistorWatts),
                                       static_cast<double>(request.pepWatts),
                                       static_cast<double>(request.resistorWatts)};
    if (options.resistors->count == 0)
        return failed(2, "no network of these resistors takes half the PEP");
    return std::nullopt;
}

// The failure that says how to get the engine `request` named, or the default one.
CalcRun missingEngine(const Request& request) {
    return failed(missingEngineStatus,
                  "the NEC-2 engine " +
                      (request.enginePath.empty() ? std::string("nec2c") : request.enginePath) +
                      " is not found; " + std::string(engineRemedy));
}

// The search's settings: it ends at `stop` and shows its progress on `host`, which must
// outlive them.
RhombusSearchSettings searchSettings(const std::atomic<bool>* stop, ModelHost& host) {
    RhombusSearchSettings settings;
    settings.stop = stop;
    settings.progress = [&host](const RhombusSearchProgress& progress) {
        std::string line = std::string(commandWord) + ": " + std::to_string(progress.evaluations) +
                           " of at most " + std::to_string(progress.budget) + " evaluations";
        if (progress.best) {
            line += ", best " + fixedText(*progress.best->value, 2) + " dBi at side " +
                    fixedText(progress.best->candidate.sideM, 2) + " m, " +
                    fixedText(progress.best->candidate.legAngleDeg, 2) + " deg";
        }
        host.progress(line);
    };
    return settings;
}

// The failure of a search that found no best: nothing fits, the rating refused every design,
// it was stopped, or every model was invalid; none where it found one.
std::optional<CalcRun> searchRefusal(const RhombusSearchResult& search, const Options& options,
                                     const QuickEvaluator& evaluator) {
    const std::vector<RatedCandidate>& rated = evaluator.rated();
    if (search.end == RhombusSearchEnd::NothingFits) {
        return failed(invalidStatus,
                      "no rhombus of a wavelength a side fits the site at any leg angle from 10 to "
                      "150 degrees");
    }
    if (search.best) return std::nullopt;
    if (options.resistors && !rated.empty()) {
        return CalcRun{invalidStatus,
                       {},
                       std::string(toolName) + ": " + whatWouldQualify(options, rated),
                       {}};
    }
    if (search.end == RhombusSearchEnd::Stopped)
        return failed(stoppedStatus, "stopped before any design was modelled");
    if (evaluator.leftOut() > 0 || evaluator.timedOut() > 0) {   // not the models' fault
        const std::string what = unmodelledText(evaluator.leftOut(), evaluator.timedOut(), evaluator.timeout()).substr(2);
        return failed(evaluator.timedOut() > 0 ? engineFailedStatus : 2,
                      "no design was modelled: " + what +
                          (evaluator.timedOut() > 0 ? " (--engine-timeout SECONDS gives them longer)"
                                                    : " (a smaller site, or --memory-budget MB)"));
    }
    return failed(invalidStatus,
                  "every design tried was an invalid model: raise the antenna, or model it "
                  "over the poor ground");
}

// Gives `design` its rhombus at each of `options`' frequencies; none where it was refused.
void placeAtEveryFrequency(DesignModel& design, const Options& options) {
    if (!design.sideM) return;
    for (const Single frequency : options.frequencies) {
        design.designs.push_back(siteRhombus(frequency, options.request.maxWidthM,
                                             options.request.maxLengthM, *design.sideM,
                                             *design.legAngleDeg));
    }
}

// The design table's own design at the lowest frequency, at `heightM`, or its refusal.
DesignModel tableModel(const Options& options, Single heightM) {
    DesignModel table{"table", std::nullopt, std::nullopt, heightM, {}, {}, {}};
    const DesignResult tableDesign = calculateDesign(options.lowestMHz, options.request.maxWidthM,
                                                     options.request.maxLengthM);
    if (tableDesign.outcome == SearchOutcome::TooWide) table.refusal = "too wide";
    if (tableDesign.outcome == SearchOutcome::TooLong) table.refusal = "too long";
    if (table.refusal.empty()) {
        table.sideM = tableDesign.sheet.sideLengthM;
        table.legAngleDeg = tableDesign.sheet.legAngleDeg;
    }
    return table;
}

// What the full models need: the engine and its limits, and where progress shows.
struct ModelSetting {
    const EngineSetting& engine;
    ModelHost& host;
    std::string_view version;
};

// Runs the full model of each placed design of `designs` at every frequency, with the decks
// and figure requests of model so that its figures are these; fills their `models`.
void runFullModels(const std::vector<DesignModel*>& designs, const Options& options,
                   const std::vector<double>& elevations, const ModelSetting& setting) {
    FigureRequest figureRequest;
    if (terminated(options)) figureRequest.termination = TerminationLoad{};
    figureRequest.elevationsDeg = elevations;
    std::vector<ModelDeck> decks;
    for (const DesignModel* design : designs) {
        for (std::size_t band = 0; band < design->designs.size(); ++band) {
            decks.push_back({options.frequencies[band],
                             necDeck(design->designs[band], deckOptions(options, design->heightM),
                                     setting.version, DeckPurpose::Figures),
                             figureRequest});
        }
    }
    std::vector<ModelRun> runs = runModelDecks(setting.engine, decks, setting.host);
    refineModelRuns(setting.engine, decks, runs, setting.host);
    auto next = runs.begin();
    for (DesignModel* design : designs) {
        const auto end = next + static_cast<std::ptrdiff_t>(design->designs.size());
        design->models.assign(std::make_move_iterator(next), std::make_move_iterator(end));
        next = end;
    }
}

// The failure of the first full model that gave no figures: stopped where Ctrl-C ended it,
// else the engine's trouble; none where every model ran.
std::optional<CalcRun> modelTrouble(const std::vector<DesignModel>& designs,
                                    const std::atomic<bool>* stop) {
    for (const DesignModel& design : designs) {
        for (const ModelRun& model : design.models) {
            if (!std::holds_alternative<RunTrouble>(model.result)) continue;
            if (stop != nullptr && stop->load()) {   // Ctrl-C while the full models ran
                return failed(stoppedStatus, "stopped while the best design was modelled");
            }
            const RunTrouble& trouble = std::get<RunTrouble>(model.result);
            if (trouble.outcome == EngineOutcome::Refused) {   // its deck, not the engine
                return failed(2, "the full model of the " + std::string(design.role) +
                                     " design is too large for the engine: " + trouble.message +
                                     ": a smaller site, or raise the budget with --memory-budget MB");
            }
            return failed(engineFailedStatus, trouble.message);
        }
    }
    return std::nullopt;
}

// 130 for a stopped search, else 1 where the best's full model is invalid at a frequency
// (what the quick runs could not check), else 0.
int exitStatus(const Report& report) {
    int status = report.search.end == RhombusSearchEnd::Stopped ? stoppedStatus : 0;
    for (std::size_t band = 0; band < report.options.frequencies.size(); ++band) {
        if (!invalidText(report.designs[0], band).empty()) status = invalidStatus;
    }
    return status;
}

// The report in the requested format.
std::string reportIn(OutputFormat format, const Report& report) {
    switch (format) {
    case OutputFormat::Text: return textReport(report);
    case OutputFormat::Json: return jsonReport(report);
    case OutputFormat::Csv: return csvReport(report);
    }
    return {};
}

// The best design's deck, plan and azimuth plot at the first frequency, as far as asked for;
// no plot where its model has no figures or no output.
std::vector<OutputFile> designFiles(const Report& report, const SiteSetup* site,
                                    std::string_view version) {
    const OptimizeRequest& optimize = report.options.request.optimize;
    const DesignModel& chosen = report.designs[0];
    std::vector<OutputFile> files;
    if (!optimize.deckFile.empty()) {
        files.push_back({optimize.deckFile,
                         necDeck(chosen.designs.front(),
                                 deckOptions(report.options, chosen.heightM), version)});
    }
    if (report.placed) {   // on the real site: its plan and the stake-out
        if (!optimize.planFile.empty()) {
            files.push_back({optimize.planFile,
                             sitePlanOf(*site, chosen.designs.front().sheet, *report.placed)});
        }
        for (OutputFile& file : stakeoutFiles(report.options.request, *site, *report.placed))
            files.push_back(std::move(file));
    } else if (!optimize.planFile.empty()) {
        files.push_back({optimize.planFile, planDrawing(chosen.designs.front())});
    }
    if (optimize.plotFile.empty()) return files;
    const ModelRun& model = chosen.models.front();
    const ModelFigures* figures = std::get_if<ModelFigures>(&model.result);
    if (figures != nullptr && model.output) {
        files.push_back(
            {optimize.plotFile,
             patternSvg(*model.output, *figures, PlotCut::Azimuth,
                        "best rhombus, side " + shortestText(*chosen.sideM) + " m, leg angle " +
                            shortestText(*chosen.legAngleDeg) + " deg, " +
                            shortestText(report.options.frequencies.front()) + " MHz")});
    }
    return files;
}

}  // namespace

// The real site's part of the search: the rhombi that fit are those with a placement on
// the outline (placeOnSite, any that fits), the box of the search the outline's extent
// along and across the bearing asked, and the table's design designOnSite's.
struct SiteSearch {
    SiteSetup site;
    Request boxed;         // the request with the box that holds every rhombus on the site
    SiteDesigned table;    // the design table's design on the site
};

// `request`'s site for the search, or the run that refuses it; none off the real site.
std::optional<std::variant<SiteSearch, CalcRun>> siteSearchOf(const Request& request) {
    if (!request.site.given) return std::nullopt;
    std::variant<SiteSetup, CalcRun> taken = takeSite(request);
    if (CalcRun* refused = std::get_if<CalcRun>(&taken)) return *refused;
    SiteSetup& site = std::get<SiteSetup>(taken);
    std::variant<SiteDesigned, CalcRun> table = designedOnSite(request, site);
    if (CalcRun* refused = std::get_if<CalcRun>(&table)) return *refused;
    // Every rhombus on the site lies within the outline's extent along the axis and across
    // it, the margin taken off both ends; where the axis may turn, within the outline's
    // diameter both ways. The box bounds the rhombi (each is a fitted design in it) and
    // gives the search its first guess of the boundary.
    const PlanPoint along = bearingDirection(site.rules.orientation.bearingDeg);
    const std::vector<PlanPoint>& corners = site.outline.corners();
    double lowAlong = 0, highAlong = 0, lowAcross = 0, highAcross = 0, diameter = 0;
    for (std::size_t at = 0; at < corners.size(); ++at) {
        const PlanPoint corner = corners[at];
        const double a = corner.x * along.x + corner.y * along.y;
        const double c = corner.x * along.y - corner.y * along.x;
        lowAlong = at == 0 ? a : std::min(lowAlong, a);
        highAlong = at == 0 ? a : std::max(highAlong, a);
        lowAcross = at == 0 ? c : std::min(lowAcross, c);
        highAcross = at == 0 ? c : std::max(highAcross, c);
        for (const PlanPoint other : corners) {
            diameter = std::max(diameter, std::hypot(other.x - corner.x, other.y - corner.y));
        }
    }
    const bool turns = site.rules.orientation.toleranceDeg > 0;
    const double reach = 2 * site.rules.marginM;
    const auto bound = [&](double extent, CheckSite check) {
        return storeSingle(Extended::fromDouble(std::max((turns ? diameter : extent) - reach, 1.0)),
                           check);
    };
    Request boxed = request;
    boxed.maxLengthM = bound(highAlong - lowAlong, CheckSite::OptimizeSiteLength);
    boxed.maxWidthM = bound(highAcross - lowAcross, CheckSite::OptimizeSiteWidth);
    return SiteSearch{std::move(site), std::move(boxed), std::get<SiteDesigned>(table)};
}

CalcRun runOptimize(const Request& given, ModelHost* host, std::string_view version) {
    // on the real site, the search's box and its fit test
    std::optional<std::variant<SiteSearch, CalcRun>> taken = siteSearchOf(given);
    if (taken) {
        if (CalcRun* refused = std::get_if<CalcRun>(&*taken)) return *refused;
    }
    const SiteSearch* onSite = taken ? std::get_if<SiteSearch>(&*taken) : nullptr;
    const Request& request = onSite ? onSite->boxed : given;
    // the request: the resistors' rating and the engine
    Options options = optionsOf(request);
    if (std::optional<CalcRun> refused = rateResistors(options)) return *refused;
    if (std::optional<CalcRun> refused = planThePath(options)) return *refused;
    const std::optional<EngineSetting> engine = engineSetting(request, host);
    if (!engine) return missingEngine(request);
    // Ctrl-C ends the search with the best so far; the runner stops the engines running
    const std::atomic<bool>* stop = host->stopRequest();

    // the search over the site, its progress shown until it ends
    RhombusSearchSpace space = siteSearchSpace(options.lowestMHz, request.maxWidthM,
                                               request.maxLengthM, options.heights);
    if (onSite) {
        space.fits = [&](double sideM, double legAngleDeg) {
            const DesignResult design =
                siteRhombus(options.lowestMHz, request.maxWidthM, request.maxLengthM,
                            latticeSingle(sideM), latticeSingle(legAngleDeg));
            return placeOnSite(design.sheet, onSite->site.outline, onSite->site.rules,
                               PlacementGoal::AnyFit)
                .has_value();
        };
    }
    QuickEvaluator evaluator(options, stop, *engine, version);
    RhombusSearchResult search;
    try {
        RhombusSearchSettings settings = searchSettings(stop, *host);
        settings.likelyNext = [&evaluator](std::span<const RhombusCandidate> candidates) {
            evaluator.likelyNext(candidates);
        };
        search = searchRhombus(space, settings, std::ref(evaluator));
    } catch (const EngineProblem& problem) {
        host->progress({});
        return failed(engineFailedStatus, problem.message);
    }
    host->progress({});
    if (std::optional<CalcRun> refused = searchRefusal(search, options, evaluator)) return *refused;
    const std::string unmodelled = unmodelledText(evaluator.leftOut(), evaluator.timedOut(), evaluator.timeout());

    // the full models: the best design and the table's, at every frequency
    Report report{options, search, {}, figureElevations(request.optimize), unmodelled};
    const RhombusCandidate& winner = search.best->candidate;
    DesignModel best{"best", latticeSingle(winner.sideM), latticeSingle(winner.legAngleDeg),
                     evaluator.heightOf(winner), {}, {}, {}};
    DesignModel table = tableModel(options, best.heightM);
    if (onSite) {   // the table's design on the site, not in the box
        table.refusal.clear();
        table.sideM = onSite->table.result.sheet.sideLengthM;
        table.legAngleDeg = onSite->table.result.sheet.legAngleDeg;
    }
    placeAtEveryFrequency(best, options);
    placeAtEveryFrequency(table, options);
    runFullModels({&best, &table}, options, report.elevations, {*engine, *host, version});
    report.designs = {std::move(best), std::move(table)};
    if (std::optional<CalcRun> trouble = modelTrouble(report.designs, stop)) return *trouble;
    if (onSite) {   // the best placed where it has the most room
        const Worksheet& sheet = report.designs[0].designs.front().sheet;
        const std::optional<Placement> placement = placeOnSite(
            sheet, onSite->site.outline, onSite->site.rules, PlacementGoal::MostRoom);
        report.placed = placedOnSite(onSite->site, sheet, *placement,
                                     static_cast<double>(report.designs[0].heightM));
    }

    // the report, the files and the status
    CalcRun run{exitStatus(report), reportIn(request.format, report), {}, request.outputPath,
                designFiles(report, onSite ? &onSite->site : nullptr, version)};
    if (!unmodelled.empty()) run.err = std::string(toolName) + ": optimize: " + unmodelled.substr(2) + "\n";
    if (search.end == RhombusSearchEnd::Stopped) {
        run.err += std::string(toolName) + ": optimize: stopped: the best design so far\n";
    }
    return run;
}

}  // namespace rhombic
