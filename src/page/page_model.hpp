// The model the page's panel shows: nec2c's output for a panel deck, read by the model code
// into the figures (as JSON for the page's script) and the two polar plots. Pure; no host.
#pragma once

#include <string>
#include <string_view>

namespace rhombic {

struct PageModel {
    // {"peak_dbi":..,"peak_elevation_deg":..,"peak_azimuth_deg":..,
    // "axis_at_peak_elevation_dbi":..,"front_to_back_db":..,"feed_resistance_ohm":..,
    // "feed_reactance_ohm":..,"swr_600":..,"swr_50_via_12_to_1":..,"swr_800":..,
    // "swr_50_via_16_to_1":..,"front_to_rear_db":..,"beamwidth_azimuth_deg":..,
    // "beamwidth_elevation_deg":..,"sky_share":..,"termination_share":..,"wire_loss_share":..,
    // "ground_loss_share":..,"elevations":[{"elevation_deg","axis_dbi","best_dbi",
    // "best_azimuth_deg"}..],"split":..,"verdict":..,"seek_better":..}, the names of the
    // model's record, each number to 17 digits (null for an infinite SWR), the verdict's
    // sentence as the page writes it (model/verdict.hpp) and the words of its advice (null
    // without); or
    // {"invalid":"<check>","detail":..,"remedy":..}; or {"error":"<what is missing>"}.
    std::string figuresJson;
    std::string azimuthSvg;     // all three empty unless there are figures
    std::string elevationSvg;
    std::string patternCsv;     // as `rhombic-calc pattern` writes it
};

// The figures of `necOutput`, the output of a deck of the page (terminated or not, as
// `terminated` says), plots headed `title` (as `pattern --plot` heads them: PageText::PlotTitle).
PageModel pageModel(std::string_view necOutput, bool terminated, std::string_view title);

// The second run of the page's deck `deck` whose output is `necOutput`: the deck with the
// finer pattern cards about the figures' peak, beam edges and rear (model/refinement.hpp);
// empty where the output gives no figures to refine.
std::string pageRefinementDeck(std::string_view deck, std::string_view necOutput, bool terminated);

// The figures of both runs' outputs, the deck's and its refinement's (`refinedOutput`), as
// rhombic-calc model works them out; as pageModel of `necOutput` alone where the refinement's
// output does not read.
PageModel pageModel(std::string_view necOutput, std::string_view refinedOutput, bool terminated,
                    std::string_view title);

}  // namespace rhombic
