// What a model's figures come to in one sentence for the builder: where the beam goes, and
// whether to look for a better rhombus. The page and rhombic-calc model both say it. Pure.
#pragma once

#include <string>
#include <string_view>

#include "model/figures.hpp"

namespace rhombic {

// How the sentence writes degrees and the minus sign: "8 degrees", "-18.8" for a terminal's
// text; "8°", "−18.8" (U+00B0, U+2212) for the page.
enum class VerdictSymbols { Plain, Typographic };

struct Verdict {
    // "This design splits its beam 8° either side of the axis: −18.8 dBi straight ahead."
    // or "On the axis, 19.4 dBi at 11°."
    std::string sentence;
    bool seekBetter = false;   // a split beam: the optimizer finds one that is not
};

// What to do when `seekBetter`: the words of the page's button and of rhombic-calc's advice.
inline constexpr std::string_view seekBetterText = "Find the best rhombus for this site";

// The verdict on `figures`: a split beam as its lobes' angle off the axis and the gain
// straight down the axis at the peak's elevation; else that axis gain and the elevation.
// Angles to whole degrees, gains to a tenth of a dB.
Verdict modelVerdict(const ModelFigures& figures, VerdictSymbols symbols);

}  // namespace rhombic
