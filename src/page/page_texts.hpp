// What the page offers for a design, each text as rhombic-calc writes it for the same inputs:
// the JSON record, the NEC-2 deck and the SVG plan. Pure; no host.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/calculation.hpp"
#include "export/nec_deck.hpp"
#include "numbers/numbers.hpp"

namespace rhombic {

// FiguresDeck: the deck that `model` runs for its figures; PlotTitle: the title that
// `pattern --plot` gives its plots.
enum class PageText { Record, Deck, Plan, FiguresDeck, PlotTitle };

// The site as the antenna screen takes it.
struct SiteEntries {
    Single frequencyMHz;
    Single maxWidthM;
    Single maxLengthM;
};

// `design --format json`, `nec` (with `options`), `plan`, the deck of `model` or the title of
// `pattern --plot` for `site`; none when the
// calculation fails, where rhombic-calc ends with status 1. Throws nothing.
// Precondition: all three entries > 0.
std::optional<std::string> pageText(PageText which, const SiteEntries& site,
                                    const ModelOptions& options);

// The texts of the rhombus of `sideM` and `legAngleDeg` on `site`, as rhombic-calc writes
// them for the best design of `optimize`: the record of the rhombus as `model --side
// --leg-angle --format json` names it, the deck of `optimize --deck` (with `options`), the
// plan of `optimize --plan`, the deck and the plot title of `model --side --leg-angle`
// (`pattern` for the title); none when the
// calculation fails. Throws nothing.
std::optional<std::string> givenRhombusText(PageText which, const SiteEntries& site,
                                            Single sideM, Single legAngleDeg,
                                            const ModelOptions& options);

// A rhombus by its side and leg angle.
struct RhombusShape {
    Single sideM;
    Single legAngleDeg;
};

// The rhombus of the design table's design for `site`, as rhombic-calc optimize takes it for
// "the table's design"; none where the site is too narrow or too short for it, or the
// calculation fails. Throws nothing.
std::optional<RhombusShape> tableRhombus(const SiteEntries& site);

// A band of the band view: its name and its frequency as rhombic-calc reads the band's name.
struct PageBand {
    std::string_view name;
    Single frequencyMHz;
};

// The bands of `model --frequencies hf`, in its order.
std::vector<PageBand> pageBands();

// The deck that `model --frequencies` runs for its figures at `frequencyMHz` on the design
// for `site`, with `options`; none when the calculation fails. Throws nothing.
// Precondition: all four values > 0.
std::optional<std::string> pageBandDeck(const SiteEntries& site, const ModelOptions& options,
                                        Single frequencyMHz);

// The deck that `model --convergence` runs at `segmentsPerWavelength` (30 or 40) beside the
// figures deck for `site`, with `options`; none when the calculation fails. Throws nothing.
std::optional<std::string> pageConvergenceDeck(const SiteEntries& site, const ModelOptions& options,
                                               int segmentsPerWavelength);

// The name the page's decks give the program in their first comment.
std::string_view pageDeckVersion();

}  // namespace rhombic
