// The engine's runs in threads, one deck through the engine and the parser, and the figures
// as fields. Figures are doubles (NEC's), written with a fixed count of decimals.
#include "calc/model_run.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>

#include "export/real_text.hpp"

namespace rhombic {

// Calls `work` once for each index below `count`, from at most `jobs` threads at once, the calling
// thread being one of them; a `jobs` below 1 counts as 1. Calls overlap, so `work` must guard
// whatever its indices share. It returns only after every index has been tried.
void runInParallel(int jobs, std::size_t count, const std::function<void(std::size_t)>& work) {
    const std::size_t threads = std::min(count, static_cast<std::size_t>(std::max(jobs, 1)));
    std::atomic<std::size_t> next = 0;
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto worker = [&] {
        // The atomic increment hands out each index once, so a thread that finishes early takes
        // more. With a count of 3 and two threads, 0, 1 and 2 are worked, and the 3 and 4 drawn
        // last end the two loops.
        for (std::size_t index = next++; index < count; index = next++) {
            // Caught inside the loop, a failed index does not keep the later ones from running. An
            // exception that left a started thread would end the program.
            try {
                work(index);
            } catch (...) {
                const std::lock_guard lock(failureLock);
                // Keeps the first failure caught, which need not be that of the lowest index.
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> started;
    // Counts from 1 because the caller runs `worker` too: 4 threads means 3 started here. With a
    // count of 0 none starts and the caller's own loop ends at once.
    for (std::size_t n = 1; n < threads; ++n) started.emplace_back(worker);
    worker();
    for (std::thread& thread : started) thread.join();
    // Rethrown after the joins, since destroying a joinable std::thread while unwinding would end
    // the program. The joins also let `failure` be read without the lock.
    if (failure) std::rethrow_exception(failure);
}

// A run that did not finish and a text that does not parse both become an EngineProblem, so a
// returned value is always parsed output.
NecOutput runDeck(Engine& engine, std::string_view deck) {
    EngineResult run = engine.run(deck);
    if (run.outcome != EngineOutcome::Done) throw EngineProblem{run.message};
    std::variant<NecOutput, OutputError> parsed = parseNecOutput(run.text);
    if (const OutputError* error = std::get_if<OutputError>(&parsed)) {
        throw EngineProblem{"the engine's output cannot be read: " + error->message};
    }
    return std::get<NecOutput>(std::move(parsed));
}

// Engine trouble leaves as the exception runDeck throws, while the outcome of the figures comes
// back as a value beside the output.
ModelledRhombus modelRhombus(Engine& engine, const DesignResult& design,
                             const ModelOptions& options, const std::vector<double>& elevationsDeg,
                             std::string_view version) {
    NecOutput output = runDeck(engine, necDeck(design, options, version));
    FigureRequest request;
    // An unset `terminated` counts as true, so the request lacks a termination only where it is
    // explicitly false.
    if (options.terminated.value_or(true)) request.termination = TerminationLoad{};
    request.elevationsDeg = elevationsDeg;
    FiguresResult figures = modelFigures(output, request);
    return {std::move(output), std::move(figures)};
}

namespace {

std::string gainText(double db) { return fixedText(db, 2); }
std::string angleText(double deg) { return fixedText(deg, 1); }
// Takes a fraction, not a percentage: 0.375 becomes "37.5".
std::string shareText(double share) { return fixedText(share * 100, 1); }
std::string swrText(double swr) { return std::isfinite(swr) ? fixedText(swr, 2) : "inf"; }

// "10" for 10 degrees, "7.5" for 7.5: the elevation in a field's name.
std::string elevationName(double deg) { return generalText(deg, 4); }

}  // namespace

// The fields' order and number depend on the elevations and on whether `resistors` is given, never
// on a figure's value. The optimize reports pair two designs' fields by position, so leaving one
// out for its value would shift the rows after it.
std::vector<FigureField> figureFields(const ModelFigures& figures,
                                      const std::optional<ResistorRating>& resistors) {
    std::vector<FigureField> fields{
        {"peak_dbi", "peak gain (dBi)", gainText(figures.peak.gainDbi)},
        {"peak_elevation_deg", "  at elevation (deg)",
         angleText(figures.peak.direction.elevationDeg)},
        {"peak_azimuth_deg", "  at azimuth (deg)", angleText(figures.peak.direction.azimuthDeg)},
        {"split", "  beam split in two lobes", figures.split ? "yes" : "no"},
        {"axis_at_peak_elevation_dbi", "on the axis at the peak elevation (dBi)",
         gainText(figures.axisAtPeakElevationDbi)},
    };
    // Three fields for each elevation: 7.5 degrees gives axis_at_7.5_dbi, best_at_7.5_dbi and
    // best_at_7.5_azimuth_deg.
    for (const ElevationGain& at : figures.atElevations) {
        const std::string deg = elevationName(at.elevationDeg);
        fields.push_back({"axis_at_" + deg + "_dbi", "on the axis at " + deg + " deg (dBi)",
                          gainText(at.axisDbi)});
        fields.push_back({"best_at_" + deg + "_dbi", "  best at " + deg + " deg (dBi)",
                          gainText(at.best.gainDbi)});
        fields.push_back({"best_at_" + deg + "_azimuth_deg", "    at azimuth (deg)",
                          angleText(at.best.direction.azimuthDeg)});
    }
    const FeedFigures& feed = figures.feed;
    const PowerShares& power = figures.power;
    const std::vector<FigureField> rest{
        {"front_to_back_db", "front-to-back (dB)", gainText(figures.frontToBackDb)},
        {"front_to_rear_db", "front-to-rear (dB)", gainText(figures.frontToRearDb)},
        {"azimuth_beamwidth_deg", "-3 dB beamwidth in azimuth (deg)",
         angleText(figures.azimuthBeamwidthDeg)},
        {"elevation_beamwidth_deg", "-3 dB beamwidth in elevation (deg)",
         angleText(figures.elevationBeamwidthDeg)},
        {"feed_resistance_ohm", "feed resistance (ohm)", fixedText(feed.impedanceOhm.real(), 1)},
        {"feed_reactance_ohm", "feed reactance (ohm)", fixedText(feed.impedanceOhm.imag(), 1)},
        {"swr_600", "SWR on 600 ohm", swrText(feed.swrOn600)},
        {"swr_800", "SWR on 800 ohm", swrText(feed.swrOn800)},
        {"swr_50_12_to_1", "SWR on 50 ohm via 12:1", swrText(feed.swrOn50Via12To1)},
        {"swr_50_16_to_1", "SWR on 50 ohm via 16:1", swrText(feed.swrOn50Via16To1)},
        {"sky_percent", "radiated to the sky (%)", shareText(power.skyShare)},
        {"termination_percent", "taken by the termination (%)", shareText(power.terminationShare)},
        {"wire_loss_percent", "wire loss (%)", shareText(power.wireLossShare)},
        {"ground_loss_percent", "ground loss (%)", shareText(power.groundLossShare)},
    };
    fields.insert(fields.end(), rest.begin(), rest.end());
    // These two fields come last, so a missing rating leaves the positions of the others
    // unchanged.
    if (resistors) {
        const ResistorLoad load = resistorLoad(power.terminationShare, resistors->pepWatts,
                                               resistors->count, resistors->ratingWatts);
        fields.push_back(
            {"resistor_w", "each resistor at full carrier (W)", fixedText(load.wattsEach, 1)});
        fields.push_back(
            {"resistor_rating_percent", "  of its rating (%)", shareText(load.shareOfRating)});
    }
    return fields;
}

}  // namespace rhombic
