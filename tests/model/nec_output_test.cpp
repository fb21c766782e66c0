// nec2c's output read from stored runs of the project's decks (tests/model/data/*.nec beside
// them): every section read, and the errors of truncated and garbled outputs. In the stored
// runs the one heading line above the wire table is blank: the reader finds that table by its
// column heads, and the end-to-end tests give it nec2c's whole output.
#include "model/nec_output.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model_test_data.hpp"

namespace rhombic {
namespace {

NecOutput parsed(const std::string& text) {
    std::variant<NecOutput, OutputError> result = parseNecOutput(text);
    if (const OutputError* error = std::get_if<OutputError>(&result)) {
        ADD_FAILURE() << error->message;
        return {};
    }
    return std::get<NecOutput>(result);
}

std::string errorOf(const std::string& text) {
    std::variant<NecOutput, OutputError> result = parseNecOutput(text);
    if (const OutputError* error = std::get_if<OutputError>(&result)) return error->message;
    return "<read without error>";
}

// The text with the first `from` replaced by `to`; `from` must be there.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The text up to the end of the line holding `marker`.
std::string cutAfterLine(const std::string& text, std::string_view marker) {
    const std::size_t at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return text.substr(0, text.find('\n', at) + 1);
}

class StoredOutput : public testing::Test {
protected:
    const std::string terminated = storedOutput("terminated_14.2.out");
};

TEST_F(StoredOutput, FrequencyEnvironmentAndFeed) {
    const NecOutput output = parsed(terminated);
    EXPECT_EQ(output.frequencyMHz, 14.2);
    EXPECT_EQ(output.environment, Environment::FiniteGround);
    ASSERT_EQ(output.feeds.size(), 1u);
    const FeedPoint& feed = output.feeds[0];
    EXPECT_EQ(feed.tag, 1);
    EXPECT_EQ(feed.segment, 1);
    EXPECT_EQ(feed.voltageV, std::complex<double>(1.0, 0.0));
    EXPECT_EQ(feed.currentA, std::complex<double>(1.2487E-03, 3.1075E-04));
    EXPECT_EQ(feed.impedanceOhm, std::complex<double>(7.5415E+02, -1.8768E+02));
    EXPECT_EQ(feed.powerW, 6.2433E-04);
}

TEST_F(StoredOutput, PowerBudget) {
    const PowerBudget budget = parsed(terminated).budget;
    EXPECT_EQ(budget.inputW, 6.2433E-04);
    EXPECT_EQ(budget.radiatedW, 3.3378E-04);
    EXPECT_EQ(budget.structureLossW, 2.9055E-04);
    EXPECT_EQ(budget.networkLossW, 0.0);
    EXPECT_EQ(budget.efficiencyPercent, 53.46);
}

// The deck's PT card prints the termination's segment alone: segment 314 of the structure is
// the first (and only) segment of tag 4, as the wire table says.
TEST_F(StoredOutput, CurrentOfTheTerminationSegment) {
    const NecOutput output = parsed(terminated);
    ASSERT_EQ(output.currents.size(), 1u);
    EXPECT_EQ(output.currents[0].segment, 314);
    EXPECT_EQ(output.currents[0].tag, 4);
    EXPECT_EQ(output.currents[0].segmentInTag, 1);
    EXPECT_EQ(output.currents[0].currentA, std::complex<double>(-7.8916E-04, 2.6409E-05));
}

TEST_F(StoredOutput, EachRpCardItsGridWithTheAveragingLineWhereAsked) {
    const NecOutput output = parsed(terminated);
    struct Grid {
        double thetaStart, thetaStep;
        int thetas;
        double phiStart, phiStep;
        int phis;
        bool averaged;
    };
    constexpr Grid grids[] = {{0, 5, 19, 0, 5, 72, true},
                              {70, 1, 17, -14, 1, 29, false},
                              {77, 1, 5, 180, 1, 17, false}};
    ASSERT_EQ(output.patterns.size(), std::size(grids));
    for (std::size_t n = 0; n < std::size(grids); ++n) {
        SCOPED_TRACE(n);
        const PatternTable& table = output.patterns[n];
        EXPECT_EQ(table.thetaStartDeg, grids[n].thetaStart);
        EXPECT_EQ(table.thetaStepDeg, grids[n].thetaStep);
        EXPECT_EQ(table.thetaCount, grids[n].thetas);
        EXPECT_EQ(table.phiStartDeg, grids[n].phiStart);
        EXPECT_EQ(table.phiStepDeg, grids[n].phiStep);
        EXPECT_EQ(table.phiCount, grids[n].phis);
        EXPECT_EQ(table.gains.size(), static_cast<std::size_t>(grids[n].thetas * grids[n].phis));
        EXPECT_EQ(table.average.has_value(), grids[n].averaged);
    }
    EXPECT_EQ(output.patterns[0].average->gain, 8.1546E-01);
    EXPECT_EQ(output.patterns[0].average->solidAnglePi, 1.9722);
}

// "   90.00      0.00   -999.99  -999.99  -999.99      0.0000      0.00         7.7..." has no
// polarisation sense; the rows around it have one.
TEST_F(StoredOutput, HorizonRowWithoutPolarisationSense) {
    const NecOutput output = parsed(terminated);
    const PatternTable& table = output.patterns[0];
    const PatternGain& horizon = table.at(18, 0);
    EXPECT_EQ(table.thetaDeg(18), 90.0);
    EXPECT_EQ(horizon.verticalDb, -999.99);
    EXPECT_EQ(horizon.totalDb, -999.99);
    const PatternGain& below = table.at(17, 0);   // theta 85, phi 0: "... LINEAR ..."
    EXPECT_GT(below.totalDb, -999.99);
}

TEST_F(StoredOutput, PeakRowOfTheFineTable) {
    const NecOutput output = parsed(terminated);
    const PatternTable& table = output.patterns[1];
    // theta 79, phi 8: "-0.93    16.78    16.85"
    const PatternGain& gain = table.at(79 - 70, 8 + 14);
    EXPECT_EQ(gain.verticalDb, -0.93);
    EXPECT_EQ(gain.horizontalDb, 16.78);
    EXPECT_EQ(gain.totalDb, 16.85);
}

TEST(NecOutputRead, NegativeInputPowerIsReadAsPrintedAndCurrentsMayBeAbsent) {
    const NecOutput output = parsed(storedOutput("terminated_3.6.out"));
    EXPECT_EQ(output.frequencyMHz, 3.6);
    EXPECT_EQ(output.budget.inputW, -4.8765E-04);
    EXPECT_EQ(output.budget.efficiencyPercent, 115.73);
    EXPECT_EQ(output.feeds[0].impedanceOhm.real(), -1.0058E+03);
    EXPECT_TRUE(output.currents.empty());   // PT -1
}

TEST(NecOutputRead, EnvironmentFromItsSection) {
    const std::string terminated = storedOutput("terminated_14.2.out");
    EXPECT_EQ(parsed(replaced(terminated, "FINITE GROUND - SOMMERFELD SOLUTION", "FREE SPACE"))
                  .environment,
              Environment::FreeSpace);
    EXPECT_EQ(parsed(replaced(terminated, "FINITE GROUND - SOMMERFELD SOLUTION", "PERFECT GROUND"))
                  .environment,
              Environment::PerfectGround);
}

// The text with `db` added to the three gains of each row of the `table`-th pattern table
// (0-based) whose theta and phi start as `where` does ("" for every row).
std::string raisedGains(const std::string& text, int table, double db, std::string_view where = "") {
    std::size_t at = 0;
    for (int n = 0; n <= table; ++n) at = text.find("RADIATION PATTERNS", at + 1);
    const std::size_t end = text.find("\n\n\n", at);
    std::string out = text.substr(0, at);
    std::size_t line = at;
    while (line < end) {
        const std::size_t next = text.find('\n', line) + 1;
        std::string row = text.substr(line, next - line);
        double theta = 0, phi = 0, vertical = 0, horizontal = 0, total = 0;
        char rest[200] = {};
        if (std::sscanf(row.c_str(), "%lf %lf %lf %lf %lf%199[^\n]", &theta, &phi, &vertical,
                        &horizontal, &total, rest) == 6 &&
            row.find(where) != std::string::npos) {
            std::array<char, 256> made{};
            std::snprintf(made.data(), made.size(), "%8.2f  %8.2f  %8.2f %8.2f %8.2f%s\n", theta,
                          phi, vertical + db, horizontal + db, total + db, rest);
            row = made.data();
        }
        out += row;
        line = next;
    }
    return out + text.substr(end);
}

// The text without the lines from the one holding `from` up to the one before `to`.
std::string withoutLines(const std::string& text, std::string_view from, std::string_view to) {
    const std::size_t start = text.rfind('\n', text.find(from)) + 1;
    const std::size_t end = text.rfind('\n', text.find(to, start)) + 1;
    return text.substr(0, start) + text.substr(end);
}

struct FaultCase {
    std::string_view name;
    std::string text;
    std::string_view message;
    bool hasLine;
};

void expectFaults(const std::vector<FaultCase>& cases) {
    for (const FaultCase& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string message = errorOf(test.text);
        EXPECT_NE(message.find(test.message), std::string::npos) << message;
        EXPECT_EQ(message.rfind("line ", 0) == 0, test.hasLine) << message;
    }
}

// An output cut anywhere lacks the EN card nec2c echoes last, however whole its tables look:
// the cut inside the 1 degree table at the end of a phi, where the figures would otherwise
// come from the coarse table, is the case that matters.
TEST(NecOutputRead, AnOutputCutInAnySectionIsRefused) {
    const std::string terminated = storedOutput("terminated_14.2.out");
    constexpr std::string_view noEnd = "DATA CARDS: no EN card";
    expectFaults({
        {"empty", "", "FREQUENCY: section missing", false},
        {"in the wire table", cutAfterLine(terminated, "   145.88670    0.10556   20.00000"),
         "FREQUENCY: section missing", false},
        {"in the segmentation data", cutAfterLine(terminated, "     2 -145.4191"),
         "FREQUENCY: section missing", false},
        {"after the frequency", cutAfterLine(terminated, "FREQUENCY : 1.4200E+01 MHz"), noEnd, false},
        {"before the budget", cutAfterLine(terminated, "CURRENTS AND LOCATION"), noEnd, false},
        {"inside the budget", cutAfterLine(terminated, "RADIATED POWER="), noEnd, false},
        {"inside a pattern row", terminated.substr(0, terminated.find("   10.00    355.00")),
         noEnd, false},
        {"at the end of a phi of the sky table",
         terminated.substr(0, terminated.find("    0.00    355.00")), noEnd, false},
        {"before the 1 degree table's RP card: the sky table alone looks whole",
         terminated.substr(0, terminated.find("  DATA CARD No:   8 RP")), noEnd, false},
        {"at the end of a phi of the 1 degree table",
         terminated.substr(0, terminated.find("   70.00      1.00")), noEnd, false},
        {"in the last table", cutAfterLine(terminated, "   81.00    192.00"), noEnd, false},
        {"before the EN card", terminated.substr(0, terminated.rfind("  DATA CARD No:  10 EN")),
         noEnd, false},
    });
}

// Each fault gives the section and, where there is one, the line; nothing reads as zero.
TEST(NecOutputRead, GarbledAndImpossibleOutputsNameTheirFault) {
    const std::string terminated = storedOutput("terminated_14.2.out");
    std::string belowTheHorizon = terminated;   // the last table's theta 77..81 made 91..95
    for (int theta = 77; theta <= 81; ++theta) {
        const std::string from = "\n   " + std::to_string(theta) + ".00    1";
        const std::string to = "\n   " + std::to_string(theta + 14) + ".00    1";
        for (std::size_t at = belowTheHorizon.find(from, terminated.rfind("RADIATION PATTERNS"));
             at != std::string::npos;
             at = belowTheHorizon.find(from, at + 1)) {
            belowTheHorizon.replace(at, from.size(), to);
        }
    }
    expectFaults({
        {"garbled budget figure",
         replaced(terminated, "INPUT POWER   =  6.2433E-04", "INPUT POWER   =  6.24#3E-04"),
         "POWER BUDGET: no number after \"INPUT POWER\"", true},
        {"budget that does not balance",
         replaced(terminated, "RADIATED POWER=  3.3378E-04", "RADIATED POWER=  3.3378E-03"),
         "POWER BUDGET: the input power is not the radiated power and the losses", true},
        {"efficiency not the budget's", replaced(terminated, "53.46 Percent", "63.46 Percent"),
         "POWER BUDGET: the efficiency is not the radiated over the input power", true},
        {"input power not the source's",
         replaced(replaced(replaced(terminated, "INPUT POWER   =  6.2433E-04",
                                    "INPUT POWER   =  7.2433E-04"),
                           "STRUCTURE LOSS=  2.9055E-04", "STRUCTURE LOSS=  3.9055E-04"),
                  "53.46 Percent", "46.08 Percent"),
         "POWER BUDGET: the input power is not what the sources take", true},
        {"frequency not the FR card's",
         replaced(terminated, "FREQUENCY : 1.4200E+01 MHz", "FREQUENCY : 1.4300E+01 MHz"),
         "DATA CARDS: the FR card's frequency is not the output's FREQUENCY", true},
        {"huge impedance",
         replaced(terminated, "7.5415E+02 -1.8768E+02", "8.1352E+30 -1.8768E+02"),
         "ANTENNA INPUT PARAMETERS: an impedance past 1 megohm", true},
        {"impedance not V/I", replaced(terminated, "7.5415E+02 -1.8768E+02", "7.6415E+02 -1.8768E+02"),
         "ANTENNA INPUT PARAMETERS: an impedance that is not the voltage over the current", true},
        {"feed power not V and I's", replaced(terminated, "3.1075E-04  6.2433E-04", "3.1075E-04  6.3433E-04"),
         "ANTENNA INPUT PARAMETERS: a power that is not the voltage's and the current's", true},
        {"999.99 gains in the 1 degree table",
         replaced(terminated, "   79.00      8.00     -0.93    16.78    16.85",
                  "   79.00      8.00    999.99   999.99   999.99"),
         "RADIATION PATTERNS: a gain above 36.04 dBi", true},
        {"the 1 degree table 10 dB up: its budget would not balance", raisedGains(terminated, 1, 10),
         "RADIATION PATTERNS: a gain that another table gives the same direction otherwise", true},
        {"one direction of the 1 degree table 0.05 dB off the sky table's",
         raisedGains(terminated, 1, 0.05, "   80.00      0.00"),
         "RADIATION PATTERNS: a gain that another table gives the same direction otherwise", true},
        {"rows gone from inside the 1 degree table",
         withoutLines(terminated, "   70.00      1.00", "   70.00      2.00"),
         "RADIATION PATTERNS: not a regular grid of theta and phi", true},
        {"a phi gone from inside the sky table",
         withoutLines(terminated, "    0.00    180.00", "    0.00    185.00"),
         "RADIATION PATTERNS: not a regular grid of theta and phi", true},
        {"averaging line gone", withoutLines(terminated, "AVERAGE POWER GAIN", "DATA CARD No:   8"),
         "RADIATION PATTERNS: the RP card's averaging line is missing", true},
        {"not a number", replaced(terminated, "16.78    16.85", "16.78      nan"),
         "RADIATION PATTERNS: a row that does not read as a pattern row", true},
        {"garbled sense", replaced(terminated, " LINEAR ", " LINEAX "),
         "RADIATION PATTERNS: a row that does not read as a pattern row", true},
        {"garbled averaging line", replaced(terminated, "(+1.9722)*PI", "(+1.9X22)*PI"),
         "RADIATION PATTERNS: an averaging line without its two figures", true},
        {"pattern below the horizon over a ground", belowTheHorizon,
         "RADIATION PATTERNS: a direction below the horizon over a ground", true},
        {"feed row short", replaced(terminated, "  6.2433E-04\n", "\n"),
         "ANTENNA INPUT PARAMETERS: a row without its 11 figures", true},
        {"currents asked for and gone",
         withoutLines(terminated, "CURRENTS AND LOCATION", "POWER BUDGET"),
         "CURRENTS AND LOCATION: section missing", false},
        {"two frequencies",
         replaced(terminated, "---------- POWER BUDGET ---------",
                  "--------- FREQUENCY --------\n---------- POWER BUDGET ---------"),
         "FREQUENCY: a second frequency; one frequency a run is read", true},
    });
}

// The bound on the gain: a structure 2 x 146 m long at 14.2 MHz, its image 20 m below the
// ground, lies in a sphere of 147 m: ka = 43.7, (ka)^2 + 2ka = 1997, 33.0 dBi, 36.0 over the
// ground; the stored run's 16.85 dBi lies far below, 999.99 far above.
TEST(NecOutputRead, TheEnclosingSphereOfTheStructureAndItsImage) {
    const NecOutput output = parsed(storedOutput("terminated_14.2.out"));
    EXPECT_NEAR(output.enclosingRadiusM, std::hypot(145.8867 + 0.5247, 20.0), 0.6);
}

}  // namespace
}  // namespace rhombic

namespace rhombic {
namespace {

// What from_chars makes of the whole of `field`, as the native reader reads it.
std::optional<double> byFromChars(std::string_view field) {
    double value = 0;
    const char* end = field.data() + field.size();
    const std::from_chars_result read = std::from_chars(field.data(), end, value);
    if (read.ec != std::errc{} || read.ptr != end) return std::nullopt;
    return value;
}

TEST(WholeDoubleByStrtod, ReadsWhatFromCharsReads) {
    std::vector<std::string> fields{
        "1.4200E+01", "-999.99", "2.0000", "0", "-0", "6.3646E-04", "1E300", "1e-320", ".5",
        "5.", "-1.0000E+00", "12345678901234567890", "0.1000000000000000055511151231257827",
        // the ends of the range: subnormals stand, overflow and underflow to zero read none
        "4.9e-324", "2.2250738585072011e-308", "1.7976931348623157e308", "1E400", "-1e999",
        "1e-400", "2e-324",
        // none either way: blanks, signs, hexadecimal, words, a bare exponent, two points
        "", " 1", "1 ", "+1", "--1", "0x10", "1e", "1e+", "E5", "1.5.2", "-", ".", "1,5",
    };
    // every form nec2c prints, from across the range, and the halfway cases of 17 digits
    std::mt19937_64 random(20261225);
    for (int n = 0; n < 20000; ++n) {
        const double value = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                        static_cast<int>(random() % 200) - 100);
        for (const char* format : {"%.4E", "%.5f", "%.17g", "%.3e"}) {
            std::array<char, 64> text{};
            std::snprintf(text.data(), text.size(), format, value);
            fields.emplace_back(text.data());
        }
    }
    for (const std::string& field : fields) {
        SCOPED_TRACE(field);
        const std::optional<double> expected = byFromChars(field);
        const std::optional<double> read = wholeDoubleByStrtod(field);
        ASSERT_EQ(read.has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(*expected));
        }
    }
    for (const std::string_view word : {"inf", "-inf", "nan", "infinity"}) {
        EXPECT_FALSE(wholeDoubleByStrtod(word).has_value()) << word;
    }
}

}  // namespace
}  // namespace rhombic

namespace rhombic {
namespace {

// Read with its deck, an output must echo the deck's data cards: another deck's output, one
// at another frequency or with another pattern, is refused.
TEST(NecOutputRead, WithItsDeckTheEchoedCardsMustBeTheDecks) {
    const std::string output = storedOutput("terminated_14.2.out");
    const std::string deck = storedOutput("terminated_14.2.nec");
    EXPECT_TRUE(std::holds_alternative<NecOutput>(parseNecOutput(output, deck)));
    const auto messageOf = [&](const std::string& otherDeck) {
        const std::variant<NecOutput, OutputError> result = parseNecOutput(output, otherDeck);
        const OutputError* error = std::get_if<OutputError>(&result);
        return error != nullptr ? error->message : std::string("<read without error>");
    };
    EXPECT_NE(messageOf(replaced(deck, "FR 0 1 0 0 14.2", "FR 0 1 0 0 14.3")).find(
                  "DATA CARDS: not the deck's FR card"),
              std::string::npos);
    EXPECT_NE(messageOf(replaced(deck, "\nEN", "\nRP 0 1 1 1000 80.0 0.0 1.0 1.0\nEN"))
                  .find("DATA CARDS: not the deck's RP card"),
              std::string::npos);
    EXPECT_NE(messageOf(replaced(deck, "\nEN", "")).find("DATA CARDS: a data card the deck does not have"),
              std::string::npos);
}

}  // namespace
}  // namespace rhombic
