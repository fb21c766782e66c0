// The optimize command: the search's batches as quick engine runs, the rating of the
// termination at every frequency, the full model of the best and of the table's design, and
// the report.
//
// A candidate of the search lies on a lattice of centimetres and hundredths of a degree; its
// side and angle become Singles through their two-decimal text, as `model --side` reads them,
// so the printed values give the same rhombus and the same figures.
#include "calc/commands/optimize/optimize.hpp"

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calc/commands/model_runs.hpp"
#include "calc/commands/optimize/optimize_models.hpp"
#include "calc/commands/optimize/optimize_report.hpp"
#include "calc/commands/optimize/optimize_setup.hpp"
#include "calc/commands/optimize/quick_evaluator.hpp"
#include "calc/exit_status.hpp"
#include "calc/site_command.hpp"
#include "calc/texts.hpp"
#include "design/rhombus_geometry.hpp"
#include "export/real_text.hpp"
#include "model/rhombus_search.hpp"
#include "site/placement.hpp"
#include "site/site_design.hpp"
#include "termination/resistor_count.hpp"

namespace rhombic {
namespace {

// Where the rating refused every design: what the best of them would need, bigger resistors
// or more of them.
std::string whatWouldQualify(const OptimizeSetup& options, const std::vector<RatedCandidate>& rated) {
    const auto best =
        std::max_element(rated.begin(), rated.end(),
                         [](const auto& a, const auto& b) { return a.goalDbi < b.goalDbi; });
    const ResistorRating& resistors = *options.resistors;
    const double wattsNeeded = best->ratingShare * resistors.ratingWatts;
    const Single loadWatts = storeSingle(
        Extended::fromDouble(best->ratingShare * resistors.ratingWatts * resistors.count),
        CheckSite::OptimizeNeededLoad);
    std::string more;
    if (const std::optional<BuildableNetwork> network =
            smallestNetwork(loadWatts, options.request.resistorWatts)) {
        more = ", or " + std::to_string(network->count()) + " resistors of " +
               generalText(resistors.ratingWatts, 6) + " W (" + std::to_string(network->strings) +
               (network->strings == 1 ? " string of " : " strings of ") +
               std::to_string(network->inSeries) + " x " + shortestText(network->resistorOhms) +
               " ohm)";
    }
    return std::string(optimizeWord) + ": no design keeps its " + generalText(resistors.count, 6) +
           " resistors of " + generalText(resistors.ratingWatts, 6) +
           " W within their rating at every frequency; the best (side " +
           fixedText(best->candidate.sideM, 2) + " m, leg angle " +
           fixedText(best->candidate.legAngleDeg, 2) + " deg, " + fixedText(best->goalDbi, 2) +
           " dBi) needs resistors of at least " + fixedText(wattsNeeded, 1) + " W each" + more +
           "\n";
}

// The search's settings: it ends at `stop` and shows its progress on `host`, which must
// outlive them.
RhombusSearchSettings searchSettings(const std::atomic<bool>* stop, ModelHost& host) {
    RhombusSearchSettings settings;
    settings.stop = stop;
    settings.progress = [&host](const RhombusSearchProgress& progress) {
        std::string line = std::string(optimizeWord) + ": " + std::to_string(progress.evaluations) +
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
std::optional<CalcRun> searchRefusal(const RhombusSearchResult& search, const OptimizeSetup& options,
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
        return failed(evaluator.timedOut() > 0 ? engineFailedStatus : usageStatus,
                      "no design was modelled: " + what +
                          (evaluator.timedOut() > 0 ? " (--engine-timeout SECONDS gives them longer)"
                                                    : " (a smaller site, or --memory-budget MB)"));
    }
    return failed(invalidStatus,
                  "every design tried was an invalid model: raise the antenna, or model it "
                  "over the poor ground");
}

// The real site's part of the search: the rhombi that fit are those with a placement on
// the outline (placeOnSite, any that fits), the box of the search the outline's extent
// along and across the bearing asked, and the table's design designOnSite's.
struct SiteSearch {
    SiteSetup site;
    OptimizeRequest boxed; // the request with the box that holds every rhombus on the site
    SiteDesigned table;    // the design table's design on the site
};

// `request`'s site for the search, or the run that refuses it; none off the real site.
std::optional<std::variant<SiteSearch, CalcRun>> siteSearchOf(const OptimizeRequest& request) {
    if (!request.site.given) return std::nullopt;
    const SiteAsk ask = siteAskOf(request);
    std::variant<SiteSetup, CalcRun> taken = takeSite(ask);
    if (CalcRun* refused = std::get_if<CalcRun>(&taken)) return *refused;
    SiteSetup& site = std::get<SiteSetup>(taken);
    std::variant<SiteDesigned, CalcRun> table = designedOnSite(ask, site);
    if (CalcRun* refused = std::get_if<CalcRun>(&table)) return *refused;
    // The box bounds the rhombi (each is a fitted design in it) and gives the search its
    // first guess of the boundary.
    const SiteBox box = siteSearchBox(site.outline, site.rules);
    OptimizeRequest boxed = request;
    boxed.maxLengthM = storeSingle(Extended::fromDouble(box.lengthM), CheckSite::OptimizeSiteLength);
    boxed.maxWidthM = storeSingle(Extended::fromDouble(box.widthM), CheckSite::OptimizeSiteWidth);
    return SiteSearch{std::move(site), std::move(boxed), std::get<SiteDesigned>(table)};
}

// The search over `space` with `evaluator`'s quick runs, ended by `stop`, its progress shown
// on `host` until it ends; the failure where the engine fails.
std::variant<RhombusSearchResult, CalcRun> searchOver(const RhombusSearchSpace& space,
                                                      QuickEvaluator& evaluator,
                                                      const std::atomic<bool>* stop,
                                                      ModelHost& host) {
    RhombusSearchResult search;
    try {
        RhombusSearchSettings settings = searchSettings(stop, host);
        settings.likelyNext = [&evaluator](std::span<const RhombusCandidate> candidates) {
            evaluator.likelyNext(candidates);
        };
        search = searchRhombus(space, settings, std::ref(evaluator));
    } catch (const EngineProblem& problem) {
        host.progress({});
        return failed(engineFailedStatus, problem.message);
    }
    host.progress({});
    return search;
}

// The best design the search found and the table's (on the real site designOnSite's, not
// the box's), each placed at every frequency. Precondition: the search has a best.
std::vector<DesignModel> bestAndTable(const RhombusSearchResult& search,
                                      const QuickEvaluator& evaluator,
                                      const OptimizeSetup& options, const SiteSearch* onSite) {
    const RhombusCandidate& winner = search.best->candidate;
    DesignModel best{"best", latticeSingle(winner.sideM), latticeSingle(winner.legAngleDeg),
                     evaluator.heightOf(winner), {}, {}, {}};
    DesignModel table = tableModel(options, best.heightM);
    if (onSite) {
        table.refusal.clear();
        table.sideM = onSite->table.result.sheet.sideLengthM;
        table.legAngleDeg = onSite->table.result.sheet.legAngleDeg;
    }
    placeAtEveryFrequency(best, options);
    placeAtEveryFrequency(table, options);
    return {std::move(best), std::move(table)};
}

}  // namespace

CalcRun runOptimize(const OptimizeRequest& given, ModelHost* host, std::string_view version) {
    // on the real site, the search's box and its fit test
    std::optional<std::variant<SiteSearch, CalcRun>> taken = siteSearchOf(given);
    if (taken) {
        if (CalcRun* refused = std::get_if<CalcRun>(&*taken)) return *refused;
    }
    const SiteSearch* onSite = taken ? std::get_if<SiteSearch>(&*taken) : nullptr;
    const OptimizeRequest& request = onSite ? onSite->boxed : given;
    // the request: the resistors' rating and the engine
    OptimizeSetup options = setupOf(request);
    if (std::optional<CalcRun> refused = rateResistors(options)) return *refused;
    if (std::optional<CalcRun> refused = planThePath(options)) return *refused;
    const std::optional<EngineSetting> engine = engineSetting(request.engine, request.jobs, host);
    if (!engine) return failed(missingEngineStatus, missingEngineText(request.engine));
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
    std::variant<RhombusSearchResult, CalcRun> searched = searchOver(space, evaluator, stop, *host);
    if (const CalcRun* ended = std::get_if<CalcRun>(&searched)) return *ended;
    const RhombusSearchResult& search = std::get<RhombusSearchResult>(searched);
    if (std::optional<CalcRun> refused = searchRefusal(search, options, evaluator)) return *refused;
    const std::string unmodelled = unmodelledText(evaluator.leftOut(), evaluator.timedOut(), evaluator.timeout());

    // the full models: the best design and the table's, at every frequency
    Report report{options, search, {}, figureElevations(request), unmodelled};
    report.designs = bestAndTable(search, evaluator, options, onSite);
    runFullModels({&report.designs[0], &report.designs[1]}, options, report.elevations,
                  {*engine, *host, version});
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
    run.err += testFailures(report);
    if (search.end == RhombusSearchEnd::Stopped) {
        run.err += std::string(toolName) + ": optimize: stopped: the best design so far\n";
    }
    return run;
}

}  // namespace rhombic
