// The page's panel asks the program for its texts through these C functions, which the web
// build exports from the WebAssembly module; each text is rhombic-calc's for the same inputs.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "export/grounds.hpp"
#include "export/nec_deck.hpp"
#include "model/convergence.hpp"
#include "page/page_optimizer.hpp"
#include "page/page_resistors.hpp"
#include "page/page_texts.hpp"
#include "termination/buildable_network.hpp"

namespace {

std::string lastText;   // the text the last call gave, kept until the next

// The deck options as rhombicPageText takes them.
rhombic::ModelOptions deckOptions(float heightM, int heightGiven, int ground, int terminated) {
    rhombic::ModelOptions options;
    if (heightGiven == 1) options.heightM = heightM;
    if (ground >= 0 && static_cast<std::size_t>(ground) < rhombic::groundModels.size()) {
        options.ground = rhombic::groundModels[static_cast<std::size_t>(ground)].ground;
    }
    if (terminated >= 0) options.terminated = terminated == 1;
    return options;
}

const char* kept(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    lastText = *text;
    return lastText.c_str();
}

}  // namespace

// `which`: 0 the JSON record, 1 the NEC deck, 2 the plan, 3 the deck model runs for its
// figures, 4 the title pattern gives its plots (else null); the site's three
// entries (each > 0); the height in metres when heightGiven is 1 (0: the default); ground,
// an index of the grounds table (-1: the default); terminated 1 or 0 (-1: the default).
// Gives the text, alive until the next call, or null when the calculation fails.
extern "C" const char* rhombicPageText(int which, float frequencyMHz, float maxWidthM,
                                       float maxLengthM, float heightM, int heightGiven,
                                       int ground, int terminated) {
    if (which < 0 || which > 4) return nullptr;
    return kept(rhombic::pageText(static_cast<rhombic::PageText>(which),
                                  {frequencyMHz, maxWidthM, maxLengthM},
                                  deckOptions(heightM, heightGiven, ground, terminated)));
}

// The name of band `index` of the band view ("80m" first), or null past its end.
extern "C" const char* rhombicBandName(int index) {
    const std::vector<rhombic::PageBand> bands = rhombic::pageBands();
    if (index < 0 || static_cast<std::size_t>(index) >= bands.size()) return nullptr;
    return bands[static_cast<std::size_t>(index)].name.data();   // a literal: ends in NUL
}

// The frequency of band `index` in MHz, as rhombic-calc reads the band's name; 0 past the end.
extern "C" float rhombicBandFrequency(int index) {
    const std::vector<rhombic::PageBand> bands = rhombic::pageBands();
    if (index < 0 || static_cast<std::size_t>(index) >= bands.size()) return 0;
    return bands[static_cast<std::size_t>(index)].frequencyMHz;
}

// The deck model --frequencies runs for its figures at band `index`, on the site and with
// the deck options as rhombicPageText takes them; alive until the next call, null past the
// bands' end or when the calculation fails.
extern "C" const char* rhombicBandDeck(int index, float frequencyMHz, float maxWidthM,
                                       float maxLengthM, float heightM, int heightGiven,
                                       int ground, int terminated) {
    const float bandMHz = rhombicBandFrequency(index);
    if (!(bandMHz > 0)) return nullptr;
    return kept(rhombic::pageBandDeck({frequencyMHz, maxWidthM, maxLengthM},
                                      deckOptions(heightM, heightGiven, ground, terminated),
                                      bandMHz));
}

// The deck model --convergence runs beside the figures deck at density `index` (1: legs of
// lambda/30, 2: lambda/40), on the site and with the deck options as rhombicPageText takes
// them; alive until the next call, null for another index or when the calculation fails.
extern "C" const char* rhombicConvergenceDeck(int index, float frequencyMHz, float maxWidthM,
                                              float maxLengthM, float heightM, int heightGiven,
                                              int ground, int terminated) {
    if (index < 1 || static_cast<std::size_t>(index) >= rhombic::convergenceDensities.size()) {
        return nullptr;
    }
    return kept(rhombic::pageConvergenceDeck(
        {frequencyMHz, maxWidthM, maxLengthM}, deckOptions(heightM, heightGiven, ground, terminated),
        rhombic::convergenceDensities[static_cast<std::size_t>(index)]));
}

// The resistors for `pepWatts` and resistors of `resistorWatts` (both > 0) of E12 (when
// `series` is 12) or E24 (else), on a model whose termination takes `terminationShare` of
// the power, as JSON (page/page_resistors.hpp), alive until the next call.
extern "C" const char* rhombicResistors(float pepWatts, float resistorWatts, int series,
                                        double terminationShare) {
    return kept(rhombic::pageResistorsJson(
        pepWatts, resistorWatts,
        series == 12 ? rhombic::ResistorSeries::E12 : rhombic::ResistorSeries::E24,
        terminationShare));
}

// The name of ground `index` of the grounds table ("average" first), or null past its end.
extern "C" const char* rhombicGroundName(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= rhombic::groundModels.size()) {
        return nullptr;
    }
    return rhombic::groundModels[static_cast<std::size_t>(index)].name.data();   // a literal: ends in NUL
}

// The path from `from` to `to` as the user typed them (a locator, degrees): its record with
// its modes as JSON, or {"error":...} (page/page_optimizer.hpp's pagePathJson); alive until
// the next call.
extern "C" const char* rhombicPath(const char* from, const char* to) {
    return kept(rhombic::pagePathJson(from, to));
}

// The path's modes as bands of angle for an elevation plot, its lowest `modes` the goal's
// (an SVG group; "" where the path cannot be planned); alive until the next call.
extern "C" const char* rhombicPathModeBands(const char* from, const char* to, int modes) {
    return kept(rhombic::pagePathModeBands(from, to, modes));
}
