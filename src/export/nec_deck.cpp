// The NEC-2 deck: comment cards, the six wires of the rhombus, ground, loads, source,
// frequency and pattern.
//
// The model's geometry is worked out in double from the stored Single results. It lies
// outside the calculator's own arithmetic: it feeds a modelling program, whose arithmetic
// is double, and only exact steps or correctly rounded ones (sqrt, floor) are taken, so the
// same inputs give the same bytes on every machine.
#include "export/nec_deck.hpp"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "export/records.hpp"

namespace rhombic {
namespace {

constexpr double lightSpeed = 299.792458;   // m/us: the wavelength in m is this / MHz
constexpr double segmentsPerWavelength = 20;   // no segment longer than lambda/20
constexpr double cornerGapWavelengths = 0.01;  // the feed and termination wires: lambda/100

struct GroundModel {
    Ground ground;
    std::string_view name;
    std::string_view groundPlane;   // GE: 1 a ground below the antenna, 0 free space
    std::string_view groundCard;    // GN fields
    std::string_view firstNote;     // after "CM ground <name>: "
    std::string_view secondNote;    // a comment card of its own; empty for none
};

constexpr std::array<GroundModel, 5> groundModels{{
    {Ground::Average, "average", "1", "2 0 0 0 13.0 0.005", "Sommerfeld/Norton,",
     "relative permittivity 13, conductivity 0.005 S/m"},
    {Ground::Poor, "poor", "1", "2 0 0 0 5.0 0.001", "Sommerfeld/Norton,",
     "relative permittivity 5, conductivity 0.001 S/m"},
    {Ground::Good, "good", "1", "2 0 0 0 20.0 0.03", "Sommerfeld/Norton,",
     "relative permittivity 20, conductivity 0.03 S/m"},
    {Ground::Free, "free", "0", "-1", "free space, no ground", {}},
    {Ground::Perfect, "perfect", "1", "1", "a perfectly conducting plane", {}},
}};

const GroundModel& modelOf(Ground ground) {
    for (const GroundModel& model : groundModels) {
        if (model.ground == ground) return model;
    }
    assert(false);   // every Ground has its row
    return groundModels.front();
}

struct Point {
    double x;
    double y;
};

struct Wire {
    int tag;
    int segments;
    Point from;
    Point to;
};

// The fewest whole segments of at most lambda/20 each, plus one where it divides exactly.
int legSegments(Point from, Point to, double wavelengthM) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double lengthM = std::sqrt(dx * dx + dy * dy);
    return static_cast<int>(std::floor(lengthM * segmentsPerWavelength / wavelengthM)) + 1;
}

// The unit of the lengths on the GW cards: metres, unless the rhombus is so small or so
// large that its numbers would not fit a card; then 10^exponent m, a multiple of 3, which a
// GS card scales back to metres. Chosen so that the corner wires' half length lies from
// a thousandth to ten units, which makes every coordinate less than 10^5 units. For example
// the half length at 14.2 MHz is 0.106 m (metres); at 1E30 MHz 1.5E-30 m (units of 1E-30 m).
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

std::string given(bool chosen) { return chosen ? "" : " (default)"; }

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
    std::array<char, 32> buffer{};
    const std::to_chars_result written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), metres / unit.metres,
                      std::chars_format::general, 7);
    return realField(std::string(buffer.data(), written.ptr));
}

}  // namespace

std::optional<Ground> groundNamed(std::string_view name) {
    for (const GroundModel& model : groundModels) {
        if (model.name == name) return model.ground;
    }
    return std::nullopt;
}

std::string necDeck(const DesignResult& design, const ModelOptions& options,
                    std::string_view version) {
    const Worksheet& sheet = design.sheet;
    const GroundModel& ground = modelOf(options.ground);
    const double wavelengthM = lightSpeed / static_cast<double>(sheet.frequencyMHz);

    // The rhombus in the plane z = height: its length along x, from the feed corner at -x
    // to the far corner at +x, its width along y.
    const double halfLength = static_cast<double>(sheet.antennaLengthM) / 2;
    const double halfWidth = static_cast<double>(sheet.antennaWidthM) / 2;
    const double halfGap = wavelengthM * cornerGapWavelengths / 2;
    const double radiusM = static_cast<double>(options.wireDiameterMm) / 2000;
    const LengthUnit unit = lengthUnitFor(halfGap);
    const Point feedLeft{-halfLength, -halfGap};
    const Point feedRight{-halfLength, halfGap};
    const Point farLeft{halfLength, halfGap};
    const Point farRight{halfLength, -halfGap};
    const Point sideUp{0, halfWidth};
    const Point sideDown{0, -halfWidth};
    // Once round the loop: the feed across the near corner, two legs, the termination
    // across the far corner, two legs back.
    const std::array<Wire, 6> wires{{
        {1, 1, feedLeft, feedRight},
        {2, legSegments(feedRight, sideUp, wavelengthM), feedRight, sideUp},
        {3, legSegments(sideUp, farLeft, wavelengthM), sideUp, farLeft},
        {4, 1, farLeft, farRight},
        {5, legSegments(farRight, sideDown, wavelengthM), farRight, sideDown},
        {6, legSegments(sideDown, feedLeft, wavelengthM), sideDown, feedLeft},
    }};
    constexpr std::string_view terminationTag = "4";

    const std::string frequency = shortestText(sheet.frequencyMHz);
    Deck deck;
    deck.comment(std::string(version) + ": rhombic antenna for " + frequency + " MHz");
    deck.comment("site at most " + shortestText(sheet.maxWidthM) + " m wide and " +
                 shortestText(sheet.maxLengthM) + " m long");
    deck.comment(shortestText(sheet.quarterWaves) + " quarter waves a side, outcome " +
                 std::string(outcomeWord(design.outcome)));
    deck.comment("side " + shortestText(sheet.sideLengthM) + " m, leg angle " +
                 shortestText(sheet.legAngleDeg) + " degrees");
    deck.comment("width " + shortestText(sheet.antennaWidthM) + " m, length " +
                 shortestText(sheet.antennaLengthM) + " m");
    deck.comment("height " + shortestText(options.heightM) + " m" + given(options.heightGiven));
    deck.comment("copper wire, diameter " + shortestText(options.wireDiameterMm) + " mm" +
                 given(options.wireDiameterGiven) + ", conductivity 5.8E7 S/m");
    deck.comment("ground " + std::string(ground.name) + given(options.groundGiven) + ": " +
                 std::string(ground.firstNote));
    if (!ground.secondNote.empty()) deck.comment(std::string(ground.secondNote));
    if (options.terminated) {
        deck.comment("terminated" + given(options.terminationGiven) + ": 800 ohm in tag " +
                     std::string(terminationTag) + " at the far corner");
    } else {
        deck.comment("unterminated" + given(options.terminationGiven) + ": tag " +
                     std::string(terminationTag) + " joins the legs at the far corner");
    }
    deck.comment("feed: tag 1 segment 1, across the near corner");
    deck.comment("corner wires: 1 segment, lambda/100; legs: segments of lambda/20 at most");
    deck.comment("x runs from the feed to the far corner (phi 0), z up");
    if (unit.exponent != 0) {
        deck.comment("GW lengths in units of 1E" + std::to_string(unit.exponent) +
                     " m, scaled to metres by GS");
    }
    deck.card("CE", {});

    const std::string height = lengthField(static_cast<double>(options.heightM), unit);
    const std::string radius = lengthField(radiusM, unit);
    for (const Wire& wire : wires) {
        deck.card("GW", {std::to_string(wire.tag), std::to_string(wire.segments),
                         lengthField(wire.from.x, unit), lengthField(wire.from.y, unit), height,
                         lengthField(wire.to.x, unit), lengthField(wire.to.y, unit), height,
                         radius});
    }
    if (unit.exponent != 0) {
        deck.card("GS", {"0", "0", "1.0E" + std::to_string(unit.exponent)});
    }
    deck.card("GE", {ground.groundPlane});
    deck.card("GN", {ground.groundCard});
    if (options.terminated) deck.card("LD", {"4", terminationTag, "1", "1", "800.0", "0.0"});
    deck.card("LD", {"5", "0", "0", "0", "5.8E7"});
    deck.card("EX", {"0", "1", "1", "0", "1.0", "0.0"});
    deck.card("FR", {"0", "1", "0", "0", realField(sheet.frequencyMHz), "0.0"});
    // Every 2 degrees: from the zenith to the horizon over a ground, the whole sphere in
    // free space; all the way round in azimuth. Power gain, vertical and horizontal parts.
    deck.card("RP", {"0", options.ground == Ground::Free ? "91" : "46", "180", "1000", "0.0",
                     "0.0", "2.0", "2.0"});
    deck.card("EN", {});
    return deck.text();
}

}  // namespace rhombic
