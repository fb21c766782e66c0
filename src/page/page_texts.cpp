// The page's texts through the same export code as rhombic-calc, a failure caught as it does.
#include "page/page_texts.hpp"

#include <optional>
#include <string_view>

#include "design/quarter_wave_search.hpp"
#include "export/amateur_bands.hpp"
#include "export/plan_drawing.hpp"
#include "model/pattern_plot.hpp"
#include "model/rhombus_goal.hpp"
#include "export/records.hpp"
#include "numbers/number_parse.hpp"
#include "numbers/numbers.hpp"
#include "numbers/run_failure.hpp"

#ifndef RHOMBIC_VERSION
#error "the build names the version: -DRHOMBIC_VERSION=\"...\""
#endif

namespace rhombic {
namespace {

// The deck names the tool whose bytes it repeats.
constexpr std::string_view deckVersion = "rhombic-calc " RHOMBIC_VERSION;

// `write()` with every run failure caught; none when one came.
template <typename Write>
auto unlessFailed(Write write) -> std::optional<decltype(write())> {
    ThrowingReporter failures;
    try {
        return write();
    } catch (const CalculationFailed&) {
        return std::nullopt;
    }
}

// As `design --format json` prints it.
std::string recordText(const DesignResult& design) {
    return jsonObject(designRecord(design)) + "\n";
}

// Text `which` of `design` on `site`; the record as `record()` writes it, called only when
// the record is asked for (a record can fail where the deck and the plan do not).
template <typename WriteRecord>
std::string designText(PageText which, const DesignResult& design, const SiteEntries& site,
                       const ModelOptions& options, WriteRecord record) {
    switch (which) {
    case PageText::Record: return record();
    case PageText::Deck: return necDeck(design, options, deckVersion);
    case PageText::FiguresDeck: return necDeck(design, options, deckVersion, DeckPurpose::Figures);
    case PageText::PlotTitle: return patternTitle(design.sheet, site.frequencyMHz);
    case PageText::Plan: break;
    }
    return planDrawing(design);
}

}  // namespace

std::optional<std::string> pageText(PageText which, const SiteEntries& site,
                                    const ModelOptions& options) {
    return unlessFailed([&] {
        const DesignResult design =
            calculateDesign(site.frequencyMHz, site.maxWidthM, site.maxLengthM);
        return designText(which, design, site, options, [&] { return recordText(design); });
    });
}

std::optional<std::string> givenRhombusText(PageText which, const SiteEntries& site,
                                            Single sideM, Single legAngleDeg,
                                            const ModelOptions& options) {
    return unlessFailed([&] {
        const DesignResult design = siteRhombus(site.frequencyMHz, site.maxWidthM,
                                                site.maxLengthM, sideM, legAngleDeg);
        return designText(which, design, site, options,
                          [&] { return jsonObject(givenRhombusRecord(design)) + "\n"; });
    });
}

std::optional<RhombusShape> tableRhombus(const SiteEntries& site) {
    const std::optional<std::optional<RhombusShape>> shape = unlessFailed([&] {
        const DesignResult design =
            calculateDesign(site.frequencyMHz, site.maxWidthM, site.maxLengthM);
        const bool refused =
            design.outcome == SearchOutcome::TooWide || design.outcome == SearchOutcome::TooLong;
        return refused ? std::nullopt
                       : std::optional(RhombusShape{design.sheet.sideLengthM, design.sheet.legAngleDeg});
    });
    return shape.value_or(std::nullopt);
}

std::vector<PageBand> pageBands() {
    std::vector<PageBand> bands;
    for (const std::string_view name : hfBandNames) {
        for (const AmateurBand& band : amateurBands) {
            if (band.name != name) continue;
            bands.push_back({band.name, storeSingle(parseNumber(band.megahertz),
                                                    CheckSite::PageBandFrequency)});
        }
    }
    return bands;
}

std::optional<std::string> pageBandDeck(const SiteEntries& site, const ModelOptions& options,
                                        Single frequencyMHz) {
    return unlessFailed([&] {
        const DesignResult design =
            calculateDesign(site.frequencyMHz, site.maxWidthM, site.maxLengthM);
        ModelOptions atBand = options;
        // the design's own frequency as rhombic-calc gives it: no frequency card of its own
        if (frequencyMHz != design.sheet.frequencyMHz) atBand.frequencyMHz = frequencyMHz;
        return necDeck(design, atBand, deckVersion, DeckPurpose::Figures);
    });
}

std::optional<std::string> pageConvergenceDeck(const SiteEntries& site, const ModelOptions& options,
                                               int segmentsPerWavelength) {
    ModelOptions denser = options;
    denser.segmentsPerWavelength = segmentsPerWavelength;
    return pageText(PageText::FiguresDeck, site, denser);
}

std::string_view pageDeckVersion() { return deckVersion; }

}  // namespace rhombic
