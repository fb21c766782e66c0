// The NEC-2 deck: comment cards, the six wires of the rhombus, ground, loads, source,
// frequency and pattern, each written by a small step of its own.
//
// The model's geometry is worked out in double from the stored Single results. It lies
// outside the calculator's own arithmetic: it feeds a modelling program, whose arithmetic
// is double, and only exact steps or correctly rounded ones (sqrt, floor) are taken, so the
// same inputs give the same bytes on every machine.
#include "export/nec_deck.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <span>
#include <string>

#include "design/rhombus_geometry.hpp"
#include "export/real_text.hpp"
#include "export/records.hpp"
#include "export/sphere_quadrature.hpp"
#include "termination/termination.hpp"

namespace rhombic {
namespace {

constexpr double lightSpeed = 299.792458;   // m/us: the wavelength in m is this / MHz
constexpr int segmentsPerWavelength = 20;   // no segment longer than lambda/20
// The feed and termination wires: lambda/40, half a leg segment (and so for denser decks).
// Shorter ones (lambda/100) overstate the gain of
// the wide rhombi by up to half a dB in the free-space average-gain test; at lambda/40 every
// design of the table lies within 0.13 dB of 0 dB.

struct Wire {
    int tag;
    int segments;
    PlanPoint from;
    PlanPoint to;
};

// The fewest whole segments of at most lambda/perWavelength each, plus one where it divides
// exactly.
int legSegments(PlanPoint from, PlanPoint to, double wavelengthM, int perWavelength) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double lengthM = std::sqrt(dx * dx + dy * dy);
    return static_cast<int>(std::floor(lengthM * perWavelength / wavelengthM)) + 1;
}

// The unit of the lengths on the GW cards: metres, unless the rhombus is so small or so
// large that its numbers would not fit a card; then 10^exponent m, a multiple of 3, which a
// GS card scales back to metres. Chosen so that the corner wires' half length lies from
// a thousandth to ten units, which makes every coordinate less than 10^5 units. For example
// the half length at 14.2 MHz is 0.264 m (metres); at 1E30 MHz 3.7E-30 m (units of 1E-27 m).
struct LengthUnit {
    int exponent = 0;
    double metres = 1;
};

LengthUnit lengthUnitFor(double halfGapM) {
    LengthUnit unit;
    while (halfGapM / unit.metres >= 10) {
        unit.exponent += 3;
        unit.metres *= 1000;
    }
    while (halfGapM / unit.metres < 0.001) {
        unit.exponent -= 3;
        unit.metres /= 1000;
    }
    return unit;
}

class Deck {
public:
    // One card: the mnemonic and its fields, a blank between two.
    void card(std::string_view mnemonic, std::initializer_list<std::string_view> fields) {
        std::string line(mnemonic);
        for (std::string_view field : fields) {
            line += ' ';
            line += field;
        }
        add(line);
    }
    void comment(const std::string& text) { add("CM " + text); }
    const std::string& text() const { return text_; }

private:
    void add(const std::string& line) {
        text_ += line;
        text_ += '\n';
    }
    std::string text_;
};

template <typename Value>
std::string given(const std::optional<Value>& chosen) {
    return chosen ? "" : " (default)";
}

// A real field of a card, never without a point or an exponent, as engines that read cards
// by columns need it: 20 -> "20.0", 1e-27 -> "1E-27".
std::string realField(std::string text) {
    const std::size_t exponent = text.find('e');
    if (exponent != std::string::npos) {
        text[exponent] = 'E';
    } else if (text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

// A value the user gave, as its shortest text.
std::string realField(Single value) { return realField(shortestText(value)); }

// A worked-out length in `unit`, to 7 significant digits: -145.886655 -> "-145.8867".
std::string lengthField(double metres, const LengthUnit& unit) {
    return realField(generalText(metres / unit.metres, 7));
}

// The ground cards, GE and GN: a real ground by Sommerfeld/Norton with its permittivity and
// conductivity, a perfect plane, or none: "GN 2 0 0 0 13.0 0.005", "GN 1", "GN -1".
void addGroundCards(Deck& deck, const GroundModel& model) {
    deck.card("GE", {model.ground == Ground::Free ? "0" : "1"});
    if (!model.permittivity.empty()) {
        deck.card("GN", {"2", "0", "0", "0", realField(std::string(model.permittivity)),
                         realField(std::string(model.conductivitySm))});
    } else {
        deck.card("GN", {model.ground == Ground::Free ? "-1" : "1"});
    }
}

// The model's wires and the unit of their lengths, with what the cards need besides.
struct DeckModel {
    LengthUnit unit;
    std::array<Wire, 6> wires;
    Single heightM;
    Single wireDiameterMm;
    const GroundModel* ground;
    bool terminated;
    bool lossless;
    Single frequencyMHz;
};

const std::string terminationTag = std::to_string(terminationWireTag);

// The rhombus in the plane z = height, the corners split by short wires across the feed
// and the far corner. Once round the loop: the feed across the near corner, two legs, the
// termination across the far corner, two legs back.
DeckModel deckModel(const Worksheet& sheet, const ModelOptions& options, bool lossless) {
    const Single frequencyMHz = options.frequencyMHz.value_or(sheet.frequencyMHz);
    const double wavelengthM = lightSpeed / static_cast<double>(frequencyMHz);
    const int perWavelength = options.segmentsPerWavelength.value_or(segmentsPerWavelength);
    const double halfGap = wavelengthM / (2 * perWavelength) / 2;
    const RhombusCorners corners = rhombusCorners(sheet);
    const PlanPoint feedLeft{corners.feed.x, corners.feed.y - halfGap};
    const PlanPoint feedRight{corners.feed.x, corners.feed.y + halfGap};
    const PlanPoint farLeft{corners.far.x, corners.far.y + halfGap};
    const PlanPoint farRight{corners.far.x, corners.far.y - halfGap};
    const auto leg = [wavelengthM, perWavelength](int tag, PlanPoint from, PlanPoint to) {
        return Wire{tag, legSegments(from, to, wavelengthM, perWavelength), from, to};
    };
    return {lengthUnitFor(halfGap),
            {{
                {1, 1, feedLeft, feedRight},
                leg(2, feedRight, corners.up),
                leg(3, corners.up, farLeft),
                {4, 1, farLeft, farRight},
                leg(5, farRight, corners.down),
                leg(6, corners.down, feedLeft),
            }},
            options.heightM.value_or(defaultHeightM),
            options.wireDiameterMm.value_or(defaultWireDiameterMm),
            &groundModelOf(options.ground.value_or(defaultGround)),
            options.terminated.value_or(true),
            lossless,
            frequencyMHz};
}

// The inputs: the program, the site and what the search made of it.
void addDesignComments(Deck& deck, const DesignResult& design, std::string_view version) {
    const Worksheet& sheet = design.sheet;
    deck.comment(std::string(version) + ": rhombic antenna for " +
                 shortestText(sheet.frequencyMHz) + " MHz");
    if (!design.searched) {   // a rhombus given by its side and leg angle
        deck.comment("rhombus as given: " + shortestText(sheet.quarterWaves) +
                     " quarter waves a side");
        deck.comment("side " + shortestText(sheet.sideLengthM) + " m, leg angle " +
                     shortestText(sheet.legAngleDeg) + " degrees");
        deck.comment("width " + shortestText(sheet.antennaWidthM) + " m, length " +
                     shortestText(sheet.antennaLengthM) + " m");
        return;
    }
    deck.comment("site at most " + shortestText(sheet.maxWidthM) + " m wide and " +
                 shortestText(sheet.maxLengthM) + " m long");
    deck.comment(shortestText(sheet.quarterWaves) + " quarter waves a side, outcome " +
                 std::string(outcomeWord(design.outcome)));
    deck.comment("side " + shortestText(sheet.sideLengthM) + " m, leg angle " +
                 shortestText(sheet.legAngleDeg) + " degrees");
    deck.comment("width " + shortestText(sheet.antennaWidthM) + " m, length " +
                 shortestText(sheet.antennaLengthM) + " m");
}

// What the model adds, each marked when it is the default; then how the wires lie.
void addModelComments(Deck& deck, const DeckModel& model, const ModelOptions& options) {
    if (options.frequencyMHz) {
        deck.comment("modelled at " + shortestText(model.frequencyMHz) + " MHz");
    }
    deck.comment("height " + shortestText(model.heightM) + " m" + given(options.heightM));
    if (model.lossless) {
        deck.comment("average-gain test: free space, lossless wire, no termination");
        deck.comment("pattern: Gauss-Legendre thetas above the wires' plane, phi 0 to 180");
        deck.comment("wire diameter " + shortestText(model.wireDiameterMm) + " mm" +
                     given(options.wireDiameterMm) + ", a perfect conductor");
    } else {
        deck.comment("copper wire, diameter " + shortestText(model.wireDiameterMm) + " mm" +
                     given(options.wireDiameterMm) + ", conductivity 5.8E7 S/m");
    }
    const std::string ground = "ground " + std::string(model.ground->name) +
                               given(options.ground) + ": ";
    if (model.ground->permittivity.empty()) {   // "ground free: free space, no ground"
        deck.comment(ground + groundDescription(*model.ground));
    } else {   // the description on a card of its own
        deck.comment(ground + "Sommerfeld/Norton,");
        deck.comment(groundDescription(*model.ground));
    }
    const std::string& tag = terminationTag;
    if (model.terminated) {
        deck.comment("terminated" + given(options.terminated) + ": " +
                     shortestText(terminationOhms) + " ohm in tag " + tag +
                     " at the far corner");
    } else {
        deck.comment("unterminated" + given(options.terminated) + ": tag " + tag +
                     " joins the legs at the far corner");
    }
    deck.comment("feed: tag 1 segment 1, across the near corner");
    const int perWavelength = options.segmentsPerWavelength.value_or(segmentsPerWavelength);
    deck.comment("corner wires: 1 segment, lambda/" + std::to_string(2 * perWavelength) +
                 "; legs: segments of lambda/" + std::to_string(perWavelength) + " at most");
    deck.comment("x runs from the feed to the far corner (phi 0), z up");
    if (model.unit.exponent != 0) {
        deck.comment("GW lengths in units of 1E" + std::to_string(model.unit.exponent) +
                     " m, scaled to metres by GS");
    }
}

// GW for each wire, GS when the lengths are not in metres, and the ground.
void addGeometryCards(Deck& deck, const DeckModel& model) {
    const LengthUnit& unit = model.unit;
    const std::string height = lengthField(static_cast<double>(model.heightM), unit);
    const std::string radius =
        lengthField(static_cast<double>(model.wireDiameterMm) / 2000, unit);
    for (const Wire& wire : model.wires) {
        deck.card("GW", {std::to_string(wire.tag), std::to_string(wire.segments),
                         lengthField(wire.from.x, unit), lengthField(wire.from.y, unit), height,
                         lengthField(wire.to.x, unit), lengthField(wire.to.y, unit), height,
                         radius});
    }
    if (unit.exponent != 0) deck.card("GS", {"0", "0", "1.0E" + std::to_string(unit.exponent)});
    addGroundCards(deck, *model.ground);
}

// The RP card of one grid: power gains, no averaging.
void addPatternCard(Deck& deck, const PatternGrid& grid) {
    deck.card("RP", {"0", std::to_string(grid.thetaCount), std::to_string(grid.phiCount), "1000",
                     realField(generalText(grid.thetaStartDeg, 7)),
                     realField(generalText(grid.phiStartDeg, 7)),
                     realField(generalText(grid.thetaStepDeg, 7)),
                     realField(generalText(grid.phiStepDeg, 7))});
}

// The radius of the sphere about the rhombus's centre that holds its wires.
double enclosingRadiusM(const DeckModel& model) {
    double radius = 0;
    for (const Wire& wire : model.wires) {
        for (const PlanPoint& point : {wire.from, wire.to}) {
            radius = std::max(radius, std::hypot(point.x, point.y));
        }
    }
    return radius;
}

// The average-gain test's pattern: an RP card for each Gauss-Legendre theta above the plane
// of the wires, phi 0 to 180 in the rule's steps. The rhombus in free space is its own
// mirror image in that plane and in the plane through its axis, so the half-sphere's other
// half and the other side give nothing new; the figures add the nodes up.
void addAveragingCards(Deck& deck, const DeckModel& model) {
    const double wavelengthM = lightSpeed / static_cast<double>(model.frequencyMHz);
    const int count = averagingNodeCount(enclosingRadiusM(model), wavelengthM);
    const int steps = averagingHalfTurnSteps(count);
    const std::string phis = std::to_string(steps + 1);
    const std::string phiStep = realField(generalText(180.0 / steps, 7));
    for (const QuadratureNode& node : gaussLegendre(count)) {
        if (node.x <= 0) break;
        const double thetaDeg = std::acos(node.x) * 180 / std::numbers::pi;
        deck.card("RP", {"0", "1", phis, "1000", realField(generalText(thetaDeg, 7)), "0.0", "1.0",
                         phiStep});
    }
}

// The loads, the printed currents, the source, the frequency, the pattern and the end; a
// quick deck's pattern is `quick` alone.
void addRunCards(Deck& deck, const DeckModel& model, DeckPurpose purpose,
                 const PatternGrid* quick) {
    if (model.terminated) {
        deck.card("LD", {"4", terminationTag, "1", "1", realField(terminationOhms), "0.0"});
    }
    if (!model.lossless) deck.card("LD", {"5", "0", "0", "0", "5.8E7"});
    // the figures need the termination's current alone: tag 4, segment 1 to 1
    if (purpose == DeckPurpose::Figures) deck.card("PT", {"0", terminationTag, "1", "1"});
    deck.card("EX", {"0", "1", "1", "0", "1.0", "0.0"});
    deck.card("FR", {"0", "1", "0", "0", realField(model.frequencyMHz), "0.0"});
    if (quick != nullptr) {
        addPatternCard(deck, *quick);
        deck.card("EN", {});
        return;
    }
    if (purpose == DeckPurpose::AverageGainTest) {
        addAveragingCards(deck, model);
        deck.card("EN", {});
        return;
    }
    // Every 2 degrees: from the zenith to the horizon over a ground, the whole sphere in
    // free space; all the way round in azimuth. Power gain, vertical and horizontal parts,
    // and for the model its average over the table.
    const bool freeSpace = model.ground->ground == Ground::Free;
    deck.card("RP", {"0", freeSpace ? "91" : "46", "180",
                     purpose == DeckPurpose::Listing ? "1000" : "1001", "0.0", "0.0", "2.0",
                     "2.0"});
    // Every degree from the horizon to 40 degrees up (down to 40 below in free space),
    // azimuth -45 to 45: the main lobes' peaks, directions and beamwidths.
    if (purpose == DeckPurpose::Figures) {
        deck.card("RP", {"0", freeSpace ? "81" : "41", "91", "1000", "50.0", "-45.0", "1.0",
                         "1.0"});
    }
    deck.card("EN", {});
}

std::string deckText(const DesignResult& design, const ModelOptions& options,
                     std::string_view version, DeckPurpose purpose, const PatternGrid* quick) {
    ModelOptions chosen = options;
    if (purpose == DeckPurpose::AverageGainTest) {   // whatever the model stands over
        chosen.ground = Ground::Free;
        chosen.terminated = false;
    }
    const DeckModel model =
        deckModel(design.sheet, chosen, purpose == DeckPurpose::AverageGainTest);
    Deck deck;
    addDesignComments(deck, design, version);
    addModelComments(deck, model, chosen);
    deck.card("CE", {});
    addGeometryCards(deck, model);
    addRunCards(deck, model, purpose, quick);
    return deck.text();
}

}  // namespace

std::string necDeck(const DesignResult& design, const ModelOptions& options,
                    std::string_view version, DeckPurpose purpose) {
    return deckText(design, options, version, purpose, nullptr);
}

std::string necDeck(const DesignResult& design, const ModelOptions& options,
                    std::string_view version, const PatternGrid& pattern) {
    return deckText(design, options, version, DeckPurpose::Figures, &pattern);
}

std::string withPatternCards(std::string_view deck, std::span<const PatternGrid> grids) {
    Deck rewritten;
    std::string text;
    std::size_t at = 0;
    while (at < deck.size()) {
        const std::size_t end = std::min(deck.find('\n', at), deck.size());
        const std::string_view line = deck.substr(at, end - at);
        if (!line.starts_with("RP ") && line != "RP" && !line.starts_with("EN")) {
            text += line;
            text += '\n';
        }
        at = end + 1;
    }
    for (const PatternGrid& grid : grids) addPatternCard(rewritten, grid);
    rewritten.card("EN", {});
    return text + rewritten.text();
}

}  // namespace rhombic
