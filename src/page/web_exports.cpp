// The page's panel asks the program for its texts through these C functions, which the web
// build exports from the WebAssembly module; each text is rhombic-calc's for the same inputs.
#include <cstddef>
#include <optional>
#include <string>

#include "export/grounds.hpp"
#include "export/nec_deck.hpp"
#include "page/page_texts.hpp"

namespace {

std::string lastText;   // the text the last call gave, kept until the next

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
    rhombic::ModelOptions options;
    if (heightGiven == 1) options.heightM = heightM;
    if (ground >= 0 && static_cast<std::size_t>(ground) < rhombic::groundModels.size()) {
        options.ground = rhombic::groundModels[static_cast<std::size_t>(ground)].ground;
    }
    if (terminated >= 0) options.terminated = terminated == 1;
    const std::optional<std::string> text =
        rhombic::pageText(static_cast<rhombic::PageText>(which),
                          {frequencyMHz, maxWidthM, maxLengthM}, options);
    if (!text) return nullptr;
    lastText = *text;
    return lastText.c_str();
}

// The name of ground `index` of the grounds table ("average" first), or null past its end.
extern "C" const char* rhombicGroundName(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= rhombic::groundModels.size()) {
        return nullptr;
    }
    return rhombic::groundModels[static_cast<std::size_t>(index)].name.data();   // a literal: ends in NUL
}
