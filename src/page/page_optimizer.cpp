// The page's search: the search replayed on the values known, a batch of quick decks a step.
// One file past 400 lines: the replay, its caches of runs and placements, and the result's
// decks, texts and files all read the one search state that this file keeps private.
#include "page/page_optimizer.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <span>
#include <variant>

#include "export/calculation.hpp"
#include "export/path_output.hpp"
#include "export/real_text.hpp"
#include "export/records.hpp"
#include "model/figure_table.hpp"
#include "model/figures.hpp"
#include "model/nec_output.hpp"
#include "model/pattern_plot.hpp"
#include "numbers/run_failure.hpp"
#include "path/position.hpp"

namespace rhombic {
namespace {

// Seventeen significant digits are enough for a double to read back as the same value, so the page
// can hand a figure on without loss.
std::string number(double value) { return generalText(value, 17); }

// The caller must pass an evaluation whose value is set: it is dereferenced here without a test. A
// best that is absent altogether is written as null by stateJson, which never calls this for it.
std::string evaluationJson(const RhombusEvaluation& best) {
    return "{\"side_m\":" + number(best.candidate.sideM) +
           ",\"leg_angle_deg\":" + number(best.candidate.legAngleDeg) +
           ",\"height_m\":" + number(best.candidate.heightM) +
           ",\"goal_dbi\":" + number(*best.value) + "}";
}

// A text as a JSON string: quotes, backslashes and control characters escaped.
std::string quoted(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        // A quote or backslash gets a backslash before it, so the text a"b goes out as a\"b and
        // cannot end the JSON string early.
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // A control character, such as a line break in a typed place, becomes a plain space.
            // The string stays valid JSON, but the text does not come back exactly as it was.
            json += ' ';
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string errorJson(std::string_view message) { return "{\"error\":" + quoted(message) + "}"; }

// The place typed as `what` ("from", "to"), or why it cannot be read.
std::variant<GeoPosition, std::string> placeOf(std::string_view text, std::string_view what) {
    const PositionRead read = readPosition(text);
    // The position counts only when no problem was found. The texts below quote what was typed and
    // say which end it was, since the same reader serves both places.
    if (read.problem == PositionProblem::None) return read.position;
    const std::string named = "the place " + std::string(what) + " ('" + std::string(text) + "')";
    switch (read.problem) {
    case PositionProblem::LatitudeRange: return named + " lies beyond 90 degrees north or south";
    case PositionProblem::LongitudeRange: return named + " lies beyond 180 degrees east or west";
    case PositionProblem::MinutesRange: return named + " has minutes or seconds of 60 or more";
    default: return named + " is not a position: " + std::string(positionForms);
    }
}

// The path request between the two places typed, or why there is none.
std::variant<PathRequest, std::string> pathRequestOf(std::string_view from, std::string_view to) {
    const auto start = placeOf(from, "from");
    // The first place is judged before the second is read, so with two bad entries the user hears
    // of "from" alone.
    if (const std::string* problem = std::get_if<std::string>(&start)) return *problem;
    const auto end = placeOf(to, "to");
    if (const std::string* problem = std::get_if<std::string>(&end)) return *problem;
    // Only the two ends are filled in. The window keeps the defaults of PathRequest, and both the
    // search and the bands drawn before it take their window from this request, so they pick the
    // goal's modes by the same limits.
    PathRequest request;
    request.from = std::get<GeoPosition>(start);
    request.to = std::get<GeoPosition>(end);
    // The positions read are compared, not the texts, so two spellings that read as one position
    // are refused as well.
    if (request.from == request.to) return std::string("the two places are the same");
    return request;
}

// The mode must have at least one sampled elevation, as front and back are taken without a test.
// The two fields go after the mode's own record.
std::string sampledJson(const GoalMode& mode) {
    Record fields = hopModeRecord(&mode.mode);
    fields.push_back({"sampled_from_deg", RecordField::Kind::Number,
                      generalText(mode.elevationsDeg.front(), 4)});
    fields.push_back({"sampled_to_deg", RecordField::Kind::Number,
                      generalText(mode.elevationsDeg.back(), 4)});
    return jsonObject(fields);
}

// A missing gain is written as null, which keeps it apart from a real gain of 0 dBi.
std::string gainJson(const std::optional<double>& gain) {
    return gain ? number(*gain) : std::string("null");
}

}  // namespace

std::string pagePathJson(std::string_view from, std::string_view to) {
    const auto request = pathRequestOf(from, to);
    if (const std::string* problem = std::get_if<std::string>(&request)) return errorJson(*problem);
    const PathPlan plan = planPath(std::get<PathRequest>(request));
    std::vector<Record> modes;
    // The plan's modes are all listed here, not just those a goal would take; no count of modes
    // has been chosen at this point.
    for (const HopMode& mode : plan.modes) modes.push_back(hopModeRecord(&mode));
    Record record = pathRecord(std::get<PathRequest>(request), plan);
    record.push_back(recordList("modes", modes));
    return jsonObject(record);
}

namespace {

// The bands of `plan`'s modes, those of `goal` darker.
std::string modeBandsOf(const PathPlan& plan, std::span<const GoalMode> goal) {
    std::vector<HopMode> aimed;
    for (const GoalMode& mode : goal) aimed.push_back(mode.mode);
    return elevationModeBands(plan.modes, aimed);
}

}  // namespace

std::string pagePathModeBands(std::string_view from, std::string_view to, int modes) {
    const auto request = pathRequestOf(from, to);
    if (!std::holds_alternative<PathRequest>(request)) return {};
    const PathRequest& path = std::get<PathRequest>(request);
    const PathPlan plan = planPath(path);
    // A count of 0 or less is taken as 1, as the constructor does, so the bands marked here are
    // the modes a search with the same count aims at.
    return modeBandsOf(plan, goalModes(plan.modes, std::max(modes, 1), path.window));
}

PageOptimizer::PageOptimizer(const PageSearchInputs& inputs) : inputs_(inputs) {
    // Both lists end up with at least one entry: an empty frequency list falls back on the site's
    // frequency, an empty height list on the options' height or the default. The min_element below
    // and each later front() rely on this.
    frequencies_ = inputs.frequenciesMHz.empty() ? std::vector<Single>{inputs.site.frequencyMHz}
                                                 : inputs.frequenciesMHz;
    lowestMHz_ = *std::min_element(frequencies_.begin(), frequencies_.end());
    heights_ = inputs.heightsM.empty()
                   ? std::vector<Single>{inputs.options.heightM.value_or(defaultHeightM)}
                   : inputs.heightsM;
    goal_ = inputs.goal;
    // Options that do not say whether the rhombus is terminated count as terminated.
    const bool terminated = inputs.options.terminated.value_or(true);
    // the resistors: the termination screen's network, sized for half the PEP
    if ((inputs.pepWatts > 0) != (inputs.resistorWatts > 0)) {
        { refuse("the PEP and the resistors' rating go together"); return; }
    }
    // Without a termination the rating stays unset even when both powers were given; readQuick
    // then gets no rating and bandFiguresJson writes no resistor figures.
    if (inputs.pepWatts > 0 && terminated) {
        rating_ = ratedTermination(inputs.pepWatts, inputs.resistorWatts, CheckSite::PageHalfPep);
        if (rating_->count == 0) { refuse("no network of these resistors takes half the PEP"); return; }
    }
    // the path: its lowest modes are the goal
    if (inputs.path) {
        auto request = pathRequestOf(inputs.path->from, inputs.path->to);
        if (const std::string* problem = std::get_if<std::string>(&request)) { refuse(*problem); return; }
        pathRequest_ = std::get<PathRequest>(request);
        // pathRequest_ and plan_ are set together, and later code tests plan_ alone before it
        // dereferences both.
        plan_ = planPath(*pathRequest_);
        goalModes_ = goalModes(plan_->modes, std::max(inputs.path->modes, 1), pathRequest_->window);
        // An empty goal has to be refused here: goalModes_ being empty means "no path" further on,
        // as in bandFiguresJson.
        if (goalModes_.empty()) {
            { refuse("the path has no mode from " +
                          shortestText(pathRequest_->window.lowestDeg) + " to " +
                          shortestText(pathRequest_->window.highestDeg) + " degrees to aim at"); return; }
        }
        // The path's goal replaces the one given. From that one only the fold over frequencies is
        // kept; its kind and elevation no longer count.
        goal_ = pathGoal(goalModes_, inputs.goal.over);
    }
    // This must come after the path, because takeSite uses the plan's bearing, and before the
    // search space, because it overwrites the site's length and width in inputs_.
    if (inputs.realSite) {
        takeSite(*inputs.realSite);
        // takeSite reports failure only through refusal_, so it is tested here before anything is
        // built on a half-read site.
        if (!refusal_.empty()) return;
    }
    // On a real site takeSite has already set the table's design from the outline, and this must
    // not replace it with the plain site's.
    if (!outline_) table_ = tableRhombus({lowestMHz_, inputs_.site.maxWidthM, inputs_.site.maxLengthM});
    // The sizes are read from inputs_, not from the parameter inputs: on a real site only inputs_
    // holds the box that takeSite worked out.
    space_ = siteSearchSpace(lowestMHz_, inputs_.site.maxWidthM, inputs_.site.maxLengthM, heights_);
    // The box alone would admit a rhombus that crosses the outline's edge, so on a real site each
    // side and angle is also tried on the outline itself. The function stored here captures this,
    // so the optimizer must stay where it was built.
    if (outline_) {
        // each answer kept: every step's replay asks again, and a placement takes long
        space_.fits = [this](double sideM, double legAngleDeg) {
            // The key is the exact pair of doubles. That is enough because a replay on the same
            // values asks with the same numbers.
            const auto known = fits_.find({sideM, legAngleDeg});
            if (known != fits_.end()) return known->second;
            const DesignResult design =
                siteRhombus(lowestMHz_, inputs_.site.maxWidthM, inputs_.site.maxLengthM,
                            latticeSingle(sideM), latticeSingle(legAngleDeg));
            // Any placement will do for a yes or no. The one with the most room is sought once,
            // for the final best, in placeBest.
            const bool fits =
                placeOnSite(design.sheet, *outline_, rules_, PlacementGoal::AnyFit).has_value();
            fits_.emplace(std::pair{sideM, legAngleDeg}, fits);
            return fits;
        };
    }
}

// The real site: the outline read and checked, the bearing the path's or the one given, and
// the plain site replaced by the box that holds every rhombus on it.
void PageOptimizer::takeSite(const PageSiteEntries& entries) {
    // Leading blanks are skipped and the first real character decides: "{" means GeoJSON, anything
    // else lines of x,y. For a blank text first is npos; the test keeps it from being used as an
    // index, and the text goes to the line reader.
    const std::size_t first = entries.outline.find_first_not_of(" \t\r\n");
    const bool json = first != std::string::npos && entries.outline[first] == '{';
    const SiteRead read = json ? readGeoJsonSite(entries.outline) : readCsvSite(entries.outline);
    if (!read.site) { refuse("the site's outline: " + read.fault); return; }
    if (const std::optional<OutlineFault> fault = outlineFault(read.site->corners)) {
        { refuse("the site's outline: " + std::string(outlineFaultText(*fault))); return; }
    }
    // One source of the bearing is enough. When both are there, the path's is used below and the
    // typed one is ignored.
    if (!plan_ && !entries.axisBearingDeg) {
        { refuse("the site needs the bearing to the target, or the path to it"); return; }
    }
    // The source is kept because the site plan, the stake-out and the map test need it after the
    // search. It is set before the outline, which is built from its corners.
    source_ = *read.site;
    outline_.emplace(source_->corners);
    const double askedDeg = plan_ ? static_cast<double>(plan_->bearingDeg)
                                  : static_cast<double>(*entries.axisBearingDeg);
    rules_ = {{askedDeg, static_cast<double>(entries.toleranceDeg)},
              static_cast<double>(entries.marginM)};
    const SiteDesign table = designOnSite(frequencies_.front(), *outline_, rules_);
    if (table.outcome == SiteOutcome::NoRoom) {
        { refuse("the site leaves no room for the rhombus of 9 quarter waves with the poles " +
                      shortestText(entries.marginM) + " m inside it"); return; }
    }
    table_ = RhombusShape{table.sheet.sideLengthM, table.sheet.legAngleDeg};
    // From here on the plain site's length and width stand for this box, and the decks and texts
    // made later use them too.
    const SiteBox box = siteSearchBox(*outline_, rules_);
    inputs_.site.maxLengthM = storeSingle(Extended::fromDouble(box.lengthM), CheckSite::PageSiteLength);
    inputs_.site.maxWidthM = storeSingle(Extended::fromDouble(box.widthM), CheckSite::PageSiteWidth);
}

// Two runs are the same only if side, angle, height and frequency index are all exactly equal. The
// index, not the frequency, is the key, so the order of frequencies_ must not change once runs are
// stored.
PageOptimizer::RunKey PageOptimizer::keyOf(const RhombusCandidate& candidate,
                                           std::size_t band) const {
    return {candidate.sideM, candidate.legAngleDeg, candidate.heightM, band};
}

// The search works with doubles while the decks take a Single, so the candidate's height is
// matched back to its entry. With heights 10 and 15, a candidate at 15 gives the second entry; one
// that equals neither gives the first.
Single PageOptimizer::heightOf(double candidateHeightM) const {
    for (const Single height : heights_) {
        if (static_cast<double>(height) == candidateHeightM) return height;
    }
    return heights_.front();
}

// The band must be below the number of frequencies; it is not checked here. The callers in step
// loop within that range.
std::string PageOptimizer::deckOf(const RhombusCandidate& candidate, std::size_t band) const {
    // the candidate's height, given explicitly as rhombic-calc's search gives it
    ModelOptions options = inputs_.options;
    options.heightM = heightOf(candidate.heightM);
    return quickDeck(frequencies_[band], inputs_.site.maxWidthM, inputs_.site.maxLengthM,
                     candidate, options, goal_, pageDeckVersion());
}

// An empty list has two meanings: the inputs were refused, or the search has ended and result_ is
// set. stateJson tells them apart with "refused" and "end".
std::vector<std::string> PageOptimizer::step() {
    // The lists are rebuilt on each step, so an index given to take refers to the latest step
    // only. Outputs must be handed in before the next call, or they would be filed under other
    // candidates.
    batch_.clear();
    ahead_.clear();
    aheadDecks_.clear();
    std::vector<std::string> decks;
    if (!refusal_.empty()) return decks;
    const std::size_t bands = frequencies_.size();
    std::atomic<bool> stop = false;
    std::vector<RhombusCandidate> likely;
    RhombusSearchSettings settings;
    settings.stop = &stop;
    settings.progress = [&](const RhombusSearchProgress& progress) {
        // The budget is taken even from a replay that was stopped, while the count and the best
        // wait for batches whose values are really known.
        budget_ = progress.budget;
        if (!stop.load()) {   // a batch that was run, not the one asked for
            evaluations_ = progress.evaluations;
            best_ = progress.best;
        }
    };
    settings.likelyNext = [&](std::span<const RhombusCandidate> candidates) {
        // Each call replaces the list, and the candidates are copied because the span belongs to
        // the search.
        likely.assign(candidates.begin(), candidates.end());
    };
    const RhombusSearchResult result =
        searchRhombus(space_, settings, [&](std::span<const RhombusCandidate> batch) {
            std::vector<std::optional<double>> values;
            std::vector<RunKey> missing;
            for (const RhombusCandidate& candidate : batch) {
                std::vector<std::optional<QuickFigures>> runs;
                for (std::size_t band = 0; band < bands; ++band) {
                    const auto known = runs_.find(keyOf(candidate, band));
                    if (known == runs_.end()) {
                        missing.push_back(keyOf(candidate, band));
                    } else {
                        runs.push_back(known->second);
                    }
                }
                // A candidate gets a value only when all its frequencies are known. With two
                // frequencies and one run stored, runs has size 1: no value is added, and the
                // other run is in missing. So when missing is empty, values holds one entry per
                // candidate, in the batch's order.
                if (runs.size() == bands) values.push_back(candidateGoal(runs, goal_.over).value);
            }
            if (missing.empty()) return values;
            // a run not yet made: this batch is the step's, and the replay ends here
            for (const RhombusCandidate& candidate : batch) {
                for (std::size_t band = 0; band < bands; ++band) {
                    // Runs already stored are left out, so a batch partly covered by decks run
                    // ahead asks only for the rest. A run that failed in a batch is stored without
                    // figures and counts as known, so it is not asked for again.
                    if (!runs_.contains(keyOf(candidate, band))) {
                        batch_.push_back(keyOf(candidate, band));
                        decks.push_back(deckOf(candidate, band));
                    }
                }
            }
            for (const RhombusCandidate& candidate : likely) {
                for (std::size_t band = 0; band < bands; ++band) {
                    if (runs_.contains(keyOf(candidate, band))) continue;
                    ahead_.push_back(keyOf(candidate, band));
                    aheadDecks_.push_back(deckOf(candidate, band));
                }
            }
            // The flag is raised before the return so that the progress callback can tell this
            // batch from one with real values. The empty values returned are placeholders, one per
            // candidate, and are not stored in runs_.
            stop = true;
            return std::vector<std::optional<double>>(batch.size());
        });
    // No batch lacked a run, so the replay went through to the search's own end and its result is
    // the final one. After a stopped replay the result rests on placeholders and is dropped.
    if (batch_.empty()) {
        result_ = result;
        evaluations_ = result.evaluations;
        best_ = result.best;
        placeBest();
    }
    return decks;
}

void PageOptimizer::take(std::size_t index, std::string_view necOutput) {
    const bool ahead = index >= batch_.size();
    // With 4 batch decks and 3 ahead, index 5 is ahead_[1] and index 7 is ignored. The subtraction
    // is unsigned, so it may only be done once ahead is known to be true.
    if (ahead && index - batch_.size() >= ahead_.size()) return;
    const RunKey key = ahead ? ahead_[index - batch_.size()] : batch_[index];
    std::optional<QuickFigures> run;
    if (!necOutput.empty()) {
        const std::variant<NecOutput, OutputError> parsed = parseNecOutput(necOutput);
        if (const NecOutput* output = std::get_if<NecOutput>(&parsed)) {
            run = readQuick(*output, goal_, rating_);
        }
    }
    // a run ahead counts only when it ended well, as rhombic-calc keeps it
    if (ahead && !run) return;
    // For a batch deck the entry is written even without figures. Without it the next replay would
    // stop at the same batch again.
    runs_[key] = run;
}

// On the real site: the best placed where it has the most room.
void PageOptimizer::placeBest() {
    if (!outline_ || !result_ || !result_->best) return;
    const RhombusCandidate& best = result_->best->candidate;
    const DesignResult design =
        siteRhombus(frequencies_.front(), inputs_.site.maxWidthM, inputs_.site.maxLengthM,
                    latticeSingle(best.sideM), latticeSingle(best.legAngleDeg));
    const std::optional<Placement> placement =
        placeOnSite(design.sheet, *outline_, rules_, PlacementGoal::MostRoom);
    // Without a placement placed_ stays unset: stakeout gives none, the report says null, and the
    // plan falls back to the one drawn for a plain site.
    if (!placement) return;
    placed_ = placeRhombus(*source_, *outline_, rules_, design.sheet, *placement,
                           static_cast<double>(heightOf(best.heightM)));
}

std::string PageOptimizer::stateJson() const {
    if (!refusal_.empty()) return "{\"refused\":" + quoted(refusal_) + "}";
    std::string json = "{\"evaluations\":" + std::to_string(evaluations_) +
                       ",\"budget\":" + std::to_string(budget_) +
                       ",\"best\":" + (best_ ? evaluationJson(*best_) : std::string("null"));
    // These two fields appear only once a step has found nothing left to run, so their presence
    // tells the page that the search is over.
    if (result_) {
        json += ",\"end\":\"" + std::string(searchEndWord(result_->end)) +
                "\",\"batches\":" + std::to_string(result_->batches);
    }
    return json + "}";
}

std::optional<std::string> PageOptimizer::bestText(PageText which, std::size_t band) const {
    if (!result_ || !result_->best) return std::nullopt;
    const RhombusCandidate& best = result_->best->candidate;
    const RhombusShape rhombus{latticeSingle(best.sideM), latticeSingle(best.legAngleDeg)};
    // Only the plan differs on a real site. It shows the placed rhombus and does not depend on the
    // band; the other texts are made as for a plain site of the box's size.
    if (which == PageText::Plan && placed_) {
        const DesignResult design = siteRhombus(frequencies_.front(), inputs_.site.maxWidthM,
                                                inputs_.site.maxLengthM, rhombus.sideM,
                                                rhombus.legAngleDeg);
        return placedSitePlan(*source_, rules_, design.sheet, *placed_);
    }
    return rhombusText(which, band, rhombus);
}

std::optional<std::string> PageOptimizer::tableText(PageText which, std::size_t band) const {
    // The best design is required even though the table's shape is used, because rhombusText takes
    // the height from the best.
    if (!result_ || !result_->best || !table_) return std::nullopt;
    return rhombusText(which, band, *table_);
}

// Text `which` of `rhombus` on the search's site at the best design's height: FiguresDeck
// and PlotTitle at frequency `band`, the others at the first.
std::optional<std::string> PageOptimizer::rhombusText(PageText which, std::size_t band,
                                                      RhombusShape rhombus) const {
    // The range is checked for each kind of text, even those made at the first frequency. With two
    // frequencies, band 1 gives the figures deck at the second and the record at the first, while
    // band 2 gives nothing.
    if (band >= frequencies_.size()) return std::nullopt;
    const bool perBand = which == PageText::FiguresDeck || which == PageText::PlotTitle;
    ModelOptions options = inputs_.options;
    // Callers must have checked that there is a best design; it is dereferenced here without a
    // test.
    options.heightM = heightOf(result_->best->candidate.heightM);
    const SiteEntries site{frequencies_[perBand ? band : 0], inputs_.site.maxWidthM,
                           inputs_.site.maxLengthM};
    return givenRhombusText(which, site, rhombus.sideM, rhombus.legAngleDeg, options);
}

std::optional<std::string> PageOptimizer::stakeout(StakeoutFormat format) const {
    // A placed rhombus implies that source_ is set, since placeBest works only with an outline. A
    // format on the map also needs the origin that ties the site's metres to the earth.
    if (!placed_ || (needsGeo(format) && !source_->origin)) return std::nullopt;
    return placedStakeout(*source_, *placed_, frequencies_.front(), format);
}

std::string PageOptimizer::reportJson() const {
    // Parts that do not apply are written as null or an empty list, so the object has the same
    // keys for a plain site, a real one, and with or without a path.
    std::string json = "{\"frequencies_mhz\":[";
    for (std::size_t band = 0; band < frequencies_.size(); ++band) {
        json += (band == 0 ? "" : ",") + shortestText(frequencies_[band]);
    }
    json += "],\"height_m\":" +
            (result_ && result_->best ? shortestText(heightOf(result_->best->candidate.heightM))
                                      : std::string("null"));
    json += ",\"path\":" +
            (plan_ ? jsonObject(pathRecord(*pathRequest_, *plan_)) : std::string("null"));
    json += ",\"goal_modes\":[";
    for (std::size_t at = 0; at < goalModes_.size(); ++at) {
        json += (at == 0 ? "" : ",") + sampledJson(goalModes_[at]);
    }
    json += "],\"placement\":" + (placed_ ? jsonObject(placed_->record) : std::string("null"));
    json += std::string(",\"on_map\":") + (source_ && source_->origin ? "true" : "false");
    return json + "}";
}

std::string PageOptimizer::modeBands() const { return plan_ ? modeBandsOf(*plan_, goalModes_) : ""; }

std::string PageOptimizer::bandFiguresJson(std::string_view necOutput,
                                           double terminationShare) const {
    std::string json;
    std::string texts;   // each figure as rhombic-calc optimize's text shows it
    // The first figure opens the object and later ones begin with a comma: a and then b give
    // {"a":1 and then {"a":1,"b":2. An empty json therefore means that nothing was added, which
    // the end of the method tests.
    const auto add = [&](std::string_view name, const std::string& value) {
        json += (json.empty() ? "{\"" : ",\"") + std::string(name) + "\":" + value;
    };
    const auto addText = [&](std::string_view name, const std::string& text) {
        texts += (texts.empty() ? "\"" : ",\"") + std::string(name) + "\":" + quoted(text);
    };
    if (!goalModes_.empty()) {
        const std::variant<NecOutput, OutputError> parsed = parseNecOutput(necOutput);
        // An output that does not read leaves a null pointer here; each gain is then written as
        // null with the text "-", and the keys are still all there.
        const NecOutput* output = std::get_if<NecOutput>(&parsed);
        const FigureDigits& digits = describe(Figure::AxisAtPeakElevation).digits;
        const auto gain = [&](const std::string& name, std::span<const double> elevations) {
            const std::optional<double> db = output ? meanAxisGain(*output, elevations) : std::nullopt;
            add(name, gainJson(db));
            addText(name, db ? figureText(digits, *db) : "-");
        };
        // The goal is built afresh for its list of elevations. The temporary lives until the call
        // returns, so the span over its elevations stays valid inside gain.
        gain("path_goal_dbi", pathGoal(goalModes_, GoalFold::Worst).pathElevationsDeg);
        for (const GoalMode& mode : goalModes_) {
            gain("mode_" + modeName(mode.mode) + "_dbi", mode.elevationsDeg);
        }
    }
    if (rating_) {
        const ResistorLoad load = resistorLoad(terminationShare, rating_->pepWatts, rating_->count,
                                               rating_->ratingWatts);
        add("resistors", number(rating_->count));
        add("watts_each", number(load.wattsEach));
        add("rating_share_each", number(load.shareOfRating));
        PowerShares power;
        // Only the termination's share is filled in; the other shares keep their defaults, so this
        // record serves the resistor texts alone.
        power.terminationShare = terminationShare;
        for (const RecordField& field : resistorTexts(power, *rating_)) addText(field.name, field.text);
    }
    // With neither a path nor a rating nothing was added, and the object must be written whole
    // here, since the closing text below relies on one already opened.
    if (json.empty()) return "{}";
    return json + ",\"texts\":{" + texts + "}}";
}

}  // namespace rhombic
