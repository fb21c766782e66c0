// The model the page's panel shows: nec2c's output for a panel deck, read by the model code
// into the figures (as JSON for the page's script) and the two polar plots. Pure; no host.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace rhombic {

struct PageModel {
    // {"peak_dbi":..,"peak_elevation_deg":..,.., "ground_loss_share":.., each figure of
    // the figures' table (model/figure_table.hpp) under its record name, to 17 digits (null
    // for an infinite SWR), with its spread beside it (peak_dbi_spread) where measured;
    // "elevations":[{"elevation_deg","axis_dbi","best_dbi","best_azimuth_deg","texts"}..];
    // "texts":{"peak_dbi":"16.63",..}, each figure as rhombic-calc model's text shows it,
    // with the digits its spread supports; with the convergence asked for, "convergence":
    // the list of model --format json (null where a denser run gave no figures);
    // "verdict": the verdict's sentence as the page writes it (model/verdict.hpp),
    // "seek_better": the words of its advice (null without)}; or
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

// One deck's outputs: nec2c's, and its refinement's ("" for none).
struct PageRuns {
    std::string_view necOutput;
    std::string_view refinedOutput;
};

// The figures of the deck's runs at the three densities of model --convergence (the figures
// deck's own first, then pageConvergenceDeck's), the first's figures with each one's spread
// and the digits it supports, as rhombic-calc model --convergence works them out.
PageModel pageConvergedModel(const std::array<PageRuns, 3>& runs, bool terminated,
                             std::string_view title);

}  // namespace rhombic
