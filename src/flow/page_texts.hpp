// What the page offers for a design, each text as rhombic-calc writes it for the same inputs:
// the JSON record, the NEC-2 deck and the SVG plan. Pure; no host.
#pragma once

#include <optional>
#include <string>

#include "export/calculation.hpp"
#include "export/nec_deck.hpp"
#include "numbers/numbers.hpp"

namespace rhombic {

enum class PageText { Record, Deck, Plan };

// The site as the antenna screen takes it.
struct SiteEntries {
    Single frequencyMHz;
    Single maxWidthM;
    Single maxLengthM;
};

// `design --format json`: the record of `design` and a newline; none when the record's
// leg wire is the overflow failure. Throws nothing, whatever reporter is bound.
std::optional<std::string> designJson(const DesignResult& design);

// `design --format json`, `nec` (with `options`) or `plan` for `site`; none when the
// calculation fails, where rhombic-calc ends with status 1. Throws nothing.
// Precondition: all three entries > 0.
std::optional<std::string> pageText(PageText which, const SiteEntries& site,
                                    const ModelOptions& options);

}  // namespace rhombic
