// The page's texts through the same export code as rhombic-calc, a failure caught as it does.
#include "page/page_texts.hpp"

#include <string_view>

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
std::optional<std::string> unlessFailed(Write write) {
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

}  // namespace

std::optional<std::string> pageText(PageText which, const SiteEntries& site,
                                    const ModelOptions& options) {
    return unlessFailed([&] {
        const DesignResult design =
            calculateDesign(site.frequencyMHz, site.maxWidthM, site.maxLengthM);
        switch (which) {
        case PageText::Record: return recordText(design);
        case PageText::Deck: return necDeck(design, options, deckVersion);
        case PageText::FiguresDeck:
            return necDeck(design, options, deckVersion, DeckPurpose::Figures);
        case PageText::PlotTitle: return patternTitle(design.sheet, site.frequencyMHz);
        case PageText::Plan: break;
        }
        return planDrawing(design);
    });
}

std::optional<std::string> givenRhombusText(PageText which, const SiteEntries& site,
                                            Single sideM, Single legAngleDeg,
                                            const ModelOptions& options) {
    return unlessFailed([&] {
        const DesignResult design = siteRhombus(site.frequencyMHz, site.maxWidthM,
                                                site.maxLengthM, sideM, legAngleDeg);
        switch (which) {
        case PageText::Record: return jsonObject(givenRhombusRecord(design)) + "\n";
        case PageText::Deck: return necDeck(design, options, deckVersion);
        case PageText::FiguresDeck:
            return necDeck(design, options, deckVersion, DeckPurpose::Figures);
        case PageText::PlotTitle: return patternTitle(design.sheet, site.frequencyMHz);
        case PageText::Plan: break;
        }
        return planDrawing(design);
    });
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
