// rhombic-calc as a user meets it: the refused command lines, the help and the version, the
// abbreviations, the output file, the C locale and the modelling ranges. Each command's own
// outputs are tested in tests/calc/commands.
#include "calc/calc.hpp"
#include "calc/texts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "export/calculation.hpp"
#include "export/records.hpp"
#include "export/units.hpp"
#include "support/calc_lines.hpp"
#include "support/case_name.hpp"
#include "support/process_state.hpp"
#include "support/scripted_run.hpp"
#include "support/temporary_path.hpp"
#include "support/tool_run.hpp"

namespace rhombic {
namespace {

// The line of a missing engine names what helps on the system under test.
const std::string missingEngineLine =
    "optimize: the NEC-2 engine /nonexistent/nec2c is not found; " + std::string(engineRemedy);

// One command line and the whole answer it must get. Standard output has no field, since the test
// expects it to be empty in each case. The tables fill the struct by position (name, arguments,
// status, message), so a field that is moved or put in the middle disturbs every entry of every
// table.
struct RefusedCase {
    // The last part of the test's name, by way of caseName. Googletest takes only letters, digits
    // and underscores there, and no name twice within one instantiation. The same name in two
    // tables is fine, as with UnknownBand in Usage and in Optimize, because the instantiation's
    // prefix keeps them apart.
    std::string_view name;
    // The words after the program's name, one element for each argument. A word may be empty or
    // hold blanks and control characters: "a\nb\tc\x7f" is a single argument, not three. An empty
    // list is the bare program name, as in NoCommand.
    std::vector<std::string> arguments;
    // The exit status. In these tables 2 is a line refused for its options or their values, 1 is a
    // line of good form that cannot be carried out (a folder that does not exist, an overflow, a
    // site that nothing fits), and 3 is an engine that is not found. A new case has to choose
    // among them, since the test compares the exact number.
    int status;
    // Only a view, so the text must outlive the tests. String literals do, and so does
    // missingEngineLine, a constant of the namespace; a string put together inside a table entry
    // would be gone before the test reads it.
    std::string_view message;   // the whole of standard error, without its newline
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusedCase; without it a failure would show the struct as raw bytes. Each word gets a blank
// before it and no quotes: an empty argument shows as a blank alone, and NoCommand shows nothing.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    for (const std::string& word : c.arguments) *out << " " << word;
}

// Holds no state of its own: each case is one run of the program, independent of the others. All
// the tables below feed this one fixture, so a case added to any of them is checked by the same
// test, under a name such as Usage/RefusedLine.GetsItsMessageAndWritesNothingElse/NoCommand.
class RefusedLine : public testing::TestWithParam<RefusedCase> {};

// Compares the status and both streams in full rather than searching them for a phrase. A second
// line, a warning before the message or a changed word therefore fails the case, and any rewording
// in the program has to be carried into the tables too.
TEST_P(RefusedLine, GetsItsMessageAndWritesNothingElse) {
    const RefusedCase& c = GetParam();
#ifdef _WIN32
    // /bin/true, the engine that prints nothing, is a POSIX program
    if (std::find(c.arguments.begin(), c.arguments.end(), "/bin/true") != c.arguments.end()) {
        // Leaves the test at once, before the program is started. This concerns three cases, all
        // in the Optimize table: NothingFits, PathSamePlace and PathWithoutAMode. The remaining
        // cases run on Windows as well, those with the engine /nonexistent/nec2c among them.
        GTEST_SKIP() << "the engine /bin/true is POSIX: the Linux build runs this";
    }
#endif
    const ToolRun run = runTool(calcPath(), c.arguments);
    EXPECT_EQ(run.status, c.status);
    // This holds for the lines that fail in the calculation too, not only for those refused at
    // their options: the sweep of InASweep may not leave a heading or a part of its table on
    // standard output before it reports the overflow.
    EXPECT_EQ(run.out, "");
    // The program's name and the newline are added here, so the tables hold neither. "design:
    // --max-length is missing" is compared as "rhombic-calc: design: --max-length is missing" and
    // one newline. The command's name is left to the table because some messages begin with the
    // option instead, as "--height: ..." does.
    EXPECT_EQ(run.err, joined({"rhombic-calc: ", c.message, "\n"}));
}

// A complete design line that succeeds as it stands with "14.2", so that a refusal can be laid to
// the one value changed or to the words added after it. The values are text, not numbers, because
// many cases need what no number can hold: "", " 14.2", "14,2" or "1E". The width comes before the
// length, so a case about the length has to give the width too: design("14.2", "150", "-400").
std::vector<std::string> design(std::string frequency, std::string width = "150",
                                std::string length = "400") {
    return {"design", "--frequency", frequency, "--max-width", width, "--max-length", length};
}

// The same 150 by 400 site at 14.2 for the model command, to which the cases append what they
// test. A model line that passes its options goes on to look for an engine; the tests here
// therefore either expect a refusal before that or name /nonexistent/nec2c, and none depends on an
// installed engine.
std::vector<std::string> model14() {
    return {"model", "--frequency", "14.2", "--max-width", "150", "--max-length", "400"};
}

// The range cases sit one single-precision step outside their limits. Near 300 singles are about
// 0.0000305 apart, so 300.00003 stores as the first value above 300; 0.099999994, 1.4999999 and
// 60.000004 are likewise the neighbours of 0.1, 1.5 and 60. PathSamePlace rests on a locator
// standing for the middle of its square: JO31 spans 51 to 52 degrees north and 6 to 8 east, so it
// is 51.5,7. SweepTooLong asks for (30 - 1) / 0.001 + 1 = 29001 frequencies, past the 10000
// allowed.
INSTANTIATE_TEST_SUITE_P(
    Usage, RefusedLine,
    testing::Values(
        RefusedCase{"NoCommand", {}, 2,
                    "no command: design, termination, sweep, nec, plan, model, pattern, "
                    "optimize or path (see --help)"},
        RefusedCase{"UnknownCommand", {"size"}, 2,
                    "'size' is not a command: design, termination, sweep, nec, plan, model, "
                    "pattern, optimize or path"},
        RefusedCase{"MissingOption", {"design", "--frequency", "14.2", "--max-width", "150"}, 2,
                    "design: --max-length is missing"},
        RefusedCase{"MissingValue", {"design", "--max-width", "150", "--frequency"}, 2,
                    "design: --frequency needs a value"},
        RefusedCase{"UnknownOption", with(design("14.2"), {"--colour"}), 2,
                    "design: unknown option '--colour'"},
        RefusedCase{"AmbiguousOption", with(design("14.2"), {"--f", "json"}), 2,
                    "design: ambiguous option '--f': --feet, --format, --frequency or --from"},
        RefusedCase{"ShortOption", with(design("14.2"), {"-x"}), 2,
                    "design: unknown option '-x'"},
        RefusedCase{"OptionOfAnotherCommand", with(design("14.2"), {"--pep", "100"}), 2,
                    "design: --pep is not an option of design"},
        RefusedCase{"ModelOptionOutsideNec", with(design("14.2"), {"--terminated"}), 2,
                    "design: --terminated is not an option of design"},
        RefusedCase{"FlagWithAValue",
                    {"nec", "--frequency", "14.2", "--max-width", "150", "--max-length", "400",
                     "--terminated=yes"},
                    2, "nec: --terminated takes no value"},
        RefusedCase{"ExtraArgument", with(design("14.2"), {"400"}), 2,
                    "design: unexpected argument '400'"},
        // the message stays one line, whatever the line holds
        RefusedCase{"ControlCharactersShownAsEscapes", with(design("14.2"), {"a\nb\tc\x7f"}), 2,
                    "design: unexpected argument 'a\\x0ab\\x09c\\x7f'"},
        RefusedCase{"ControlCharacterInACommand", {"de\rsign"}, 2,
                    "'de\\x0dsign' is not a command: design, termination, sweep, nec, plan, "
                    "model, pattern, optimize or path"},
        RefusedCase{"PathPositionOutOfRange", {"path", "--from", "91,0", "--to", "JO31"}, 2,
                    "path: --from: '91,0' lies beyond 90 degrees of latitude; a position is a "
                    "locator of 4, 6, 8 or 10 characters (JO31, JO31le, JO31le12), "
                    "latitude,longitude in degrees (51.5,-0.12) or degrees, minutes and seconds "
                    "with N/S and E/W (51 30 N 0 7 12 W, with or without the marks of degrees, "
                    "minutes and seconds)"},
        RefusedCase{"ModelPathWithoutItsEnd",
                    with(model14(), {"--from", "JO31"}), 2,
                    "model: the path needs --from and --to"},
        RefusedCase{"PathSamePlace", {"path", "--from", "JO31", "--to", "51.5,7"}, 2,
                    "path: --from and --to are the same place"},
        RefusedCase{"PathLayerHeightsReversed",
                    {"path", "--from", "JO31", "--to", "PM95", "--layer-heights", "400,250"}, 2,
                    "path: --layer-heights: '400,250' is not the F2 layer's height in km, or its "
                    "lowest and highest (LO,HI) with LO not above HI"},
        RefusedCase{"EmptyOutputFileName", with(design("14.2"), {"--output="}), 2,
                    "--output: the file name is empty"},
        RefusedCase{"OutputFileInNoFolder",
                    with(design("14.2"), {"--output", "/nonexistent-folder/design.txt"}), 1,
                    "/nonexistent-folder/design.txt could not be written: its folder does not "
                    "exist"},
        RefusedCase{"UnknownFormat", with(design("14.2"), {"--format", "xml"}), 2,
                    "--format: 'xml' is not text, json or csv"},
        RefusedCase{"UnknownSeries",
                    {"termination", "--pep", "1000", "--resistor-watts", "30", "--buildable",
                     "--series", "e6"},
                    2, "--series: 'e6' is not e12 or e24"},
        RefusedCase{"BuildableOutsideTermination", with(design("14.2"), {"--buildable"}), 2,
                    "design: --buildable is not an option of design"},
        RefusedCase{"SiteAndRhombusBoth",
                    {"model", "--frequency", "14.2", "--max-width", "150", "--max-length", "400",
                     "--side", "160"},
                    2, "model: a site (--max-width, --max-length) or a rhombus (--side, "
                       "--leg-angle), not both"},
        RefusedCase{"RhombusWithoutItsAngle", {"model", "--frequency", "14.2", "--side", "160"},
                    2, "model: --leg-angle is missing"},
        RefusedCase{"NeitherSiteNorRhombus", {"pattern", "--frequency", "14.2"}, 2,
                    "pattern: --max-width is missing"},
        RefusedCase{"LegAngleOfAStraightLine",
                    {"model", "--frequency", "14.2", "--side", "160", "--leg-angle", "180"}, 2,
                    "--leg-angle: '180' is outside 10 to 170 degrees: narrower, the rhombus folds "
                    "into two parallel wires; wider, it flattens across the axis into two wires "
                    "side by side"},
        RefusedCase{"HeightPastAnyMast", with(model14(), {"--height", "3.4e38"}), 2,
                    "--height: '3.4e+38' is outside 0 to 300 m (above 0): the wires stand above "
                    "the ground, and the tallest masts that carry wire antennas reach some 300 m"},
        RefusedCase{"HeightJustPast300InTheDeck",
                    {"nec", "--frequency", "14.2", "--max-width", "150", "--max-length", "400",
                     "--height", "300.00003"},
                    2,
                    "--height: '300.00003' is outside 0 to 300 m (above 0): the wires stand above "
                    "the ground, and the tallest masts that carry wire antennas reach some 300 m"},
        RefusedCase{"WireOf500Millimetres", with(model14(), {"--wire-diameter", "500"}), 2,
                    "--wire-diameter: '500' is outside 0.1 to 30 mm: thinner wire does not hold a "
                    "span of a hundred metres; at 60 MHz the lambda/40 corner wires are 125 mm, 8 "
                    "radii of a 31 mm wire, the shortest segment NEC's thin-wire model takes"},
        RefusedCase{"WireJustBelowATenth", with(model14(), {"--wire-diameter", "0.099999994"}), 2,
                    "--wire-diameter: '0.099999994' is outside 0.1 to 30 mm: thinner wire does not "
                    "hold a span of a hundred metres; at 60 MHz the lambda/40 corner wires are 125 "
                    "mm, 8 radii of a 31 mm wire, the shortest segment NEC's thin-wire model takes"},
        RefusedCase{"RunBelowTheBands",
                    {"model", "--frequency", "1.4999999", "--max-width", "150", "--max-length",
                     "400"},
                    2,
                    "--frequency: '1.4999999' is outside 1.5 to 60 MHz: the bands a rhombic "
                    "serves, 160 m to 6 m, with a margin; below, a rhombus of any site is a "
                    "fraction of a wave over a ground NEC handles poorly; above, a 400 m rhombus "
                    "has over 3000 segments, a matrix nec2c takes minutes over"},
        RefusedCase{"BandListPast60", with(model14(), {"--frequencies", "20m,60.000004"}), 2,
                    "--frequencies: '60.000004' is outside 1.5 to 60 MHz: the bands a rhombic "
                    "serves, 160 m to 6 m, with a margin; below, a rhombus of any site is a "
                    "fraction of a wave over a ground NEC handles poorly; above, a 400 m rhombus "
                    "has over 3000 segments, a matrix nec2c takes minutes over"},
        RefusedCase{"SideOfFiveKilometres",
                    {"model", "--frequency", "14.2", "--side", "5000", "--leg-angle", "29"}, 2,
                    "--side: '5000' is outside 1 to 2000 m: shorter is no rhombus on poles; 2 km "
                    "sides are 10 wavelengths at 1.5 MHz, past any site"},
        RefusedCase{"JobsNotWhole", with(model14(), {"--jobs", "2.5"}), 2,
                    "--jobs: '2.5' is not a whole number from 1 to 1000"},
        RefusedCase{"UnknownBand", with(model14(), {"--frequencies", "7.1,2m"}), 2,
                    "--frequencies: '2m' is not a decimal number"},
        RefusedCase{"ElevationAtTheZenith", with(model14(), {"--elevation", "10,90"}), 2,
                    "--elevation: '10,90' reaches the zenith"},
        RefusedCase{"PepWithoutRating", with(model14(), {"--pep", "1000"}), 2,
                    "model: --pep and --resistor-watts go together"},
        RefusedCase{"UnknownPlot",
                    {"pattern", "--frequency", "14.2", "--max-width", "150", "--max-length",
                     "400", "--plot", "polar"},
                    2, "--plot: 'polar' is not azimuth or elevation"},
        RefusedCase{"UnknownGround",
                    {"nec", "--frequency", "14.2", "--max-width", "150", "--max-length", "400",
                     "--ground", "wet"},
                    2, "--ground: 'wet' is not average, poor, good, free or perfect"},
        RefusedCase{"ToBelowFrom",
                    {"sweep", "--from", "14", "--to", "7", "--step", "1", "--max-width", "150",
                     "--max-length", "400"},
                    2, "sweep: --to is below --from"},
        RefusedCase{"SweepTooLong",
                    {"sweep", "--from", "1", "--to", "30", "--step", "0.001", "--max-width",
                     "150", "--max-length", "400"},
                    2, "sweep: --from, --to and --step give more than 10000 frequencies"}),
    caseName<RefusedCase>);

// How one number is read. It is stored in single precision, and the limits follow from rounding:
// the smallest single is about 1.4E-45, so 7E-46 lies just under half of it and becomes 0, while
// 3.4028236E38 lies past the point where rounding still gives the largest single, about
// 3.4028235E38. 1E-400 and 1D400 are beyond double precision as well, and must get the same two
// messages rather than a failure of the conversion. The D of 1D400 counts as an exponent letter;
// the line is refused for its size, not its form.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedLine,
    testing::Values(
        RefusedCase{"Letters", design("abc"), 2, "--frequency: 'abc' is not a decimal number"},
        RefusedCase{"TextAfterTheNumber", design("14.2MHz"), 2,
                    "--frequency: '14.2MHz' is not a decimal number"},
        RefusedCase{"Empty", design(""), 2, "--frequency: '' is not a decimal number"},
        RefusedCase{"LeadingBlank", design(" 14.2"), 2,
                    "--frequency: ' 14.2' is not a decimal number"},
        RefusedCase{"DecimalComma", design("14,2"), 2,
                    "--frequency: '14,2' is not a decimal number"},
        RefusedCase{"RadixForm", design("&H10"), 2,
                    "--frequency: '&H10' is not a decimal number"},
        RefusedCase{"ExponentWithoutDigits", design("1E"), 2,
                    "--frequency: '1E' is not a decimal number"},
        RefusedCase{"Zero", design("14.2", "0"), 2, "--max-width: '0' is not greater than 0"},
        RefusedCase{"Negative", design("14.2", "150", "-400"), 2,
                    "--max-length: '-400' is not greater than 0"},
        RefusedCase{"BelowTheSmallestSingle", design("7E-46"), 2,
                    "--frequency: '7E-46' is too small: it stores as 0"},
        RefusedCase{"PastTheExponentRangeBelow", design("1E-400"), 2,
                    "--frequency: '1E-400' is too small: it stores as 0"},
        RefusedCase{"JustPastTheLargestSingle", design("3.4028236E38"), 2,
                    "--frequency: '3.4028236E38' is too large to store"},
        RefusedCase{"PastTheExponentRangeAbove", design("1D400"), 2,
                    "--frequency: '1D400' is too large to store"},
        RefusedCase{"NineteenDigits", design("1234567890123456789"), 2,
                    "--frequency: '1234567890123456789' has more than 18 digits"},
        RefusedCase{"PepZero", {"termination", "--pep", "0", "--resistor-watts", "10"}, 2,
                    "--pep: '0' is not greater than 0"}),
    caseName<RefusedCase>);

// An optimize line for the same site, with the case's own words at the end. The frequency comes
// last here because most cases keep it, and it is text because this command takes a list:
// "14.2,abc" must be refused for its second item alone. No engine is named unless the case names
// one, so a case that gets past the options has to bring its own, /nonexistent/nec2c or /bin/true.
std::vector<std::string> optimize(std::initializer_list<std::string> more,
                                  std::string frequency = "14.2") {
    return with({"optimize", "--frequency", frequency, "--max-width", "150", "--max-length",
                 "400"},
                more);
}

// Refused before any engine runs: the lists, the goal's words, the counts, the pairs.
INSTANTIATE_TEST_SUITE_P(
    Optimize, RefusedLine,
    testing::Values(
        RefusedCase{"FrequencyListItem", optimize({}, "14.2,abc"), 2,
                    "optimize: --frequency: 'abc' is not a decimal number"},
        RefusedCase{"UnknownBand", optimize({}, "20m,11m"), 2,
                    "optimize: --frequency: '11m' is not a decimal number"},
        RefusedCase{"EmptyListItem", optimize({}, "14.2,"), 2,
                    "optimize: --frequency: '' is not a decimal number"},
        RefusedCase{"OptimizedHeightPast300", optimize({"--height", "20,400"}), 2,
                    "--height: '400' is outside 0 to 300 m (above 0): the wires stand above the "
                    "ground, and the tallest masts that carry wire antennas reach some 300 m"},
        RefusedCase{"HeightListItem", optimize({"--height", "10,0"}), 2,
                    "optimize: --height: '0' is not greater than 0"},
        RefusedCase{"UnknownGoal", optimize({"--goal", "gain"}), 2,
                    "optimize: --goal: 'gain' is not axis or peak"},
        RefusedCase{"UnknownFold", optimize({"--over", "best"}), 2,
                    "optimize: --over: 'best' is not worst or mean"},
        RefusedCase{"NoJobs", optimize({"--jobs", "0"}), 2,
                    "--jobs: '0' is not a whole number from 1 to 1000"},
        RefusedCase{"FractionalJobs", optimize({"--jobs", "1.5"}), 2,
                    "--jobs: '1.5' is not a whole number from 1 to 1000"},
        RefusedCase{"ElevationOverhead", optimize({"--elevation", "90"}), 2,
                    "optimize: --elevation: '90' reaches the zenith"},
        RefusedCase{"PepAlone", optimize({"--pep", "1500"}), 2,
                    "optimize: --pep and --resistor-watts go together"},
        RefusedCase{"GoalOutsideOptimize", with(design("14.2"), {"--goal", "axis"}), 2,
                    "design: --goal is not an option of design"},
        RefusedCase{"NoEngine", optimize({"--engine", "/nonexistent/nec2c"}), 3, missingEngineLine},
        RefusedCase{"NothingFits",
                    {"optimize", "--frequency", "1.5", "--max-width", "150", "--max-length", "300",
                     "--engine", "/bin/true"},
                    1,
                    "optimize: no rhombus of a wavelength a side fits the site at any leg "
                    "angle from 10 to 150 degrees"},
        // the path's goal: --modes and the path's options need both ends, and the path
        // sets the elevations that --elevation and --goal would
        RefusedCase{"ModesWithoutPath", optimize({"--modes", "3"}), 2,
                    "optimize: the path needs --from and --to"},
        RefusedCase{"PathWithoutItsEnd", optimize({"--to", "PM95", "--long-path"}), 2,
                    "optimize: the path needs --from and --to"},
        RefusedCase{"ModesOutsideOptimize", with(model14(), {"--modes", "2"}), 2,
                    "model: --modes is not an option of model"},
        RefusedCase{"NoModes", optimize({"--from", "JO31", "--to", "PM95", "--modes", "0"}), 2,
                    "optimize: --modes: '0' is not a whole number from 1 to 20"},
        RefusedCase{"PathAndElevation",
                    optimize({"--from", "JO31", "--to", "PM95", "--elevation", "10"}), 2,
                    "optimize: --elevation goes without --from and --to (the path's modes set "
                    "the goal)"},
        RefusedCase{"PathAndGoal", optimize({"--goal", "peak", "--from", "JO31", "--to", "PM95"}),
                    2,
                    "optimize: --goal goes without --from and --to (the path's modes set the "
                    "goal)"},
        RefusedCase{"PathSamePlace",
                    optimize({"--from", "JO31", "--to", "51.5,7", "--engine", "/bin/true"}), 2,
                    "optimize: --from and --to are the same place"},
        RefusedCase{"PathWithoutAMode",
                    optimize({"--from", "JO31", "--to", "JO32", "--engine", "/bin/true"}), 2,
                    "optimize: the path has no mode from 1 to 35 deg to aim at (see "
                    "rhombic-calc path)"}),
    caseName<RefusedCase>);

// A termination line whose two ratings are accepted, so that only the added words can be at fault.
// It leaves out --buildable on purpose of the table below: with --buildable the option --series is
// valid, as the abbreviation test shows, and without it --series is refused.
std::vector<std::string> termination(std::initializer_list<std::string> more) {
    return with({"termination", "--pep", "1000", "--resistor-watts", "30"}, more);
}

// A beginning of a name picks one option or is refused; a whole name always picks its own.
INSTANTIATE_TEST_SUITE_P(
    Abbreviations, RefusedLine,
    testing::Values(
        RefusedCase{"SharedByTwoOfTheCommand", with(design("14.2"), {"--max", "1"}), 2,
                    "design: ambiguous option '--max': --max-length or --max-width"},
        RefusedCase{"NoStemOfTheOthers", with(model14(), {"--f", "7.1"}), 2,
                    "model: ambiguous option '--f': --feet, --format, --frequencies, "
                    "--frequency or --from"},
        RefusedCase{"OnlyAnotherCommandsOption", with(design("14.2"), {"--termin"}), 2,
                    "design: --terminated is not an option of design"},
        RefusedCase{"EmptyName", with(design("14.2"), {"--=1"}), 2,
                    "design: unknown option '--'"},
        RefusedCase{"StemPicksTheShorterGivenTwice", with(model14(), {"--frequenc", "7.1"}), 2,
                    "model: --frequency is given more than once"}),
    caseName<RefusedCase>);

// An option is given once, unless it takes a list; two that say opposite things are refused.
INSTANTIATE_TEST_SUITE_P(
    Repeated, RefusedLine,
    testing::Values(
        RefusedCase{"NumberTwice", with(design("14.2"), {"--frequency", "7.1"}), 2,
                    "design: --frequency is given more than once"},
        RefusedCase{"AbbreviatedTwice", with(design("14.2"), {"--freq", "7.1"}), 2,
                    "design: --frequency is given more than once"},
        RefusedCase{"FormatTwice", with(design("14.2"), {"--format", "json", "--format=csv"}),
                    2, "design: --format is given more than once"},
        RefusedCase{"OutputTwice", with(design("14.2"), {"--output", "a", "--output", "b"}), 2,
                    "design: --output is given more than once"},
        RefusedCase{"FlagTwice",
                    {"nec", "--frequency", "14.2", "--max-width", "150", "--max-length", "400",
                     "--feet", "--feet"},
                    2, "nec: --feet is given more than once"},
        RefusedCase{"OppositeFlags",
                    {"nec", "--frequency", "14.2", "--max-width", "150", "--max-length", "400",
                     "--unterminated", "--terminated"},
                    2, "nec: --terminated and --unterminated exclude each other"},
        // a list given again is one list: its second part is read too
        RefusedCase{"ListGivenAgain",
                    with(model14(), {"--frequencies", "7.1", "--frequencie", "2m"}), 2,
                    "--frequencies: '2m' is not a decimal number"},
        RefusedCase{"ListGivenAgainReachesTheZenith",
                    with(model14(), {"--elevation", "10", "--elevation", "90"}), 2,
                    "--elevation: '10,90' reaches the zenith"},
        RefusedCase{"ListOfOptimizeGivenAgain",
                    optimize({"--height", "10", "--height", "0"}), 2,
                    "optimize: --height: '0' is not greater than 0"},
        RefusedCase{"OneValueOfOptimizeTwice",
                    optimize({"--elevation", "10", "--elevation", "15"}), 2,
                    "optimize: --elevation is given more than once"}),
    caseName<RefusedCase>);

// --help and --version stand alone, at the start or after the command.
INSTANTIATE_TEST_SUITE_P(
    StandAlone, RefusedLine,
    testing::Values(
        RefusedCase{"VersionAndAWord", {"--version", "extra"}, 2,
                    "--version takes no other arguments"},
        RefusedCase{"HelpAndAWord", {"--help", "design"}, 2, "--help takes no other arguments"},
        RefusedCase{"AbbreviatedVersionAndAWord", {"--vers", "x"}, 2,
                    "--version takes no other arguments"},
        RefusedCase{"HelpAmongOptions", with(design("14.2"), {"--help"}), 2,
                    "design: --help takes no other arguments"},
        RefusedCase{"VersionBeforeOptions", {"nec", "--version", "--frequency", "14.2"}, 2,
                    "nec: --version takes no other arguments"}),
    caseName<RefusedCase>);

// An option that would change nothing is refused, with what it needs and why.
INSTANTIATE_TEST_SUITE_P(
    ChangesNothing, RefusedLine,
    testing::Values(
        RefusedCase{"SeriesWithoutBuildable", termination({"--series", "e12"}), 2,
                    "termination: --series needs --buildable (it chooses the resistors of the "
                    "buildable networks)"},
        RefusedCase{"SeriesWithoutTheTermination", with(model14(), {"--series", "e12"}), 2,
                    "model: --series needs --pep and --resistor-watts (it chooses the "
                    "resistors of the termination they size)"},
        RefusedCase{"ElevationOfThePeakGoal", optimize({"--goal", "peak", "--elevation", "15"}),
                    2, "optimize: --elevation needs --goal axis (the peak is sought at every "
                       "elevation)"},
        RefusedCase{"FoldOfOneFrequency", optimize({"--over", "mean"}), 2,
                    "optimize: --over needs more than one frequency (it folds the gains at "
                    "several into one)"},
        RefusedCase{"EmptyEngine", with(model14(), {"--engine="}), 2,
                    "--engine: the program name is empty"},
        RefusedCase{"EmptyEngineOfOptimize", optimize({"--engine", ""}), 2,
                    "--engine: the program name is empty"}),
    caseName<RefusedCase>);

// Two outputs naming one file, however the names are spelt, are refused before any runs.
INSTANTIATE_TEST_SUITE_P(
    OneFileTwice, RefusedLine,
    testing::Values(
        RefusedCase{"DeckAndOutput", optimize({"--deck", "same.txt", "--output", "same.txt"}), 2,
                    "optimize: --output 'same.txt' and --deck 'same.txt' name one file"},
        RefusedCase{"DotSlash", optimize({"--deck", "same.txt", "--output", "./same.txt"}), 2,
                    "optimize: --output './same.txt' and --deck 'same.txt' name one file"},
        RefusedCase{"DotDot", optimize({"--plan", "same.svg", "--plot", "x/../same.svg"}), 2,
                    "optimize: --plan 'same.svg' and --plot 'x/../same.svg' name one file"}),
    caseName<RefusedCase>);

#ifndef _WIN32   // the bytes of a Windows command line pass through its code page
// Whatever the line holds, the message shows it as printable UTF-8 on one line.
INSTANTIATE_TEST_SUITE_P(
    Escaped, RefusedLine,
    testing::Values(
        RefusedCase{"C1Control", with(design("14.2"), {"a\xc2\x9b" "2J"}), 2,
                    "design: unexpected argument 'a\\xc2\\x9b2J'"},
        RefusedCase{"NotUtf8", with(design("14.2"), {"\xff\xc0\xaf\xed\xa0\x80\xe2\x82"}), 2,
                    "design: unexpected argument "
                    "'\\xff\\xc0\\xaf\\xed\\xa0\\x80\\xe2\\x82'"},
        RefusedCase{"Utf8Kept", with(design("14.2"), {"H\xc3\xb6he"}), 2,
                    "design: unexpected argument 'H\xc3\xb6he'"},
        RefusedCase{"InAFileName",
                    with(design("14.2"), {"--output", "/nonexistent-folder/\x1b[2J\xc2\x9b"}), 1,
                    "/nonexistent-folder/\\x1b[2J\\xc2\\x9b could not be written: its folder "
                    "does not exist"}),
    caseName<RefusedCase>);
#endif

// Frequencies that pass every check on the option and fail only later. 1E-37 is greater than 0 and
// fits in a single, but a quarter wave at that many MHz is about 75 / 1E-37 = 7.5E38 m, more than
// the largest single, 3.4E38. The status is therefore 1, not 2, and the message names the command
// instead of an option. The nec case shows too that the deck is not held to the 1.5 to 60 MHz of
// the model runs. The error and check numbers are part of the compared text.
INSTANTIATE_TEST_SUITE_P(
    ArithmeticFailures, RefusedLine,
    testing::Values(
        RefusedCase{"QuarterWaveOverflows", design("1E-37", "1", "1"), 1,
                    "design: the calculation failed: error 6 (overflow) at check 201"},
        RefusedCase{"InASweep",
                    {"sweep", "--from", "1E-37", "--to", "1", "--step", "0.5", "--max-width",
                     "1", "--max-length", "1"},
                    1, "sweep: the calculation failed: error 6 (overflow) at check 201"},
        RefusedCase{"ForADeck",
                    {"nec", "--frequency", "1E-37", "--max-width", "1", "--max-length", "1"}, 1,
                    "nec: the calculation failed: error 6 (overflow) at check 201"}),
    caseName<RefusedCase>);

// Help that was asked for is a result, not an error: it goes to standard output with status 0,
// where a pager or a pipe gets it, and standard error stays empty. This is the reverse of the
// refused lines, which leave standard output empty.
TEST(CalcLine, HelpAndVersionGoToStandardOutput) {
    const ToolRun help = runTool(calcPath(), {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_NE(help.out.find("Usage: rhombic-calc COMMAND"), std::string::npos);
    EXPECT_NE(help.out.find("--height 20"), std::string::npos);
    // At most 79 columns, so that a line neither fills nor wraps on a terminal of 80. The size
    // counts bytes: a character outside ASCII would count two or more times, and a line that looks
    // short enough could fail. The line itself is printed with the failure.
    for (const std::string& line : linesOf(help.out)) EXPECT_LE(line.size(), 79u) << line;
    const ToolRun inCommand = runTool(calcPath(), {"nec", "--help"});
    EXPECT_EQ(inCommand.status, 0);
    // There is one help text for the whole program. "nec --help" has to give it byte for byte, so
    // help written for a single command would fail here.
    EXPECT_EQ(inCommand.out, help.out);
    const ToolRun version = runTool(calcPath(), {"--version"});
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the output begins with "rhombic-calc ". What follows is left open, and a new version number
    // needs no change here.
    EXPECT_EQ(version.out.rfind("rhombic-calc ", 0), 0u);
    EXPECT_EQ(version.err, "");
}

// A beginning of an option's name runs as the whole name does: one option's, or the shortest
// of several when each of the others begins with it (less a final "y").
TEST(CalcLine, AbbreviationsRunAsTheWholeNames) {
    // Two spellings of one command line that must behave alike. Neither holds an expected output:
    // the run of the whole names is the reference for the run of the short ones, so a change in
    // what a command prints does not touch these cases.
    struct Abbreviated {
        std::vector<std::string> line;
        std::vector<std::string> whole;
    };
    // Each line shows another way to a single option. "--max-l=400" joins a short name to its
    // value; "--freq" picks --frequency in model although --frequencies begins the same way, since
    // that name starts with "frequenc", which is --frequency less its y. A letter such as "--s" is
    // enough in termination because only one of its options begins so, whereas "--f" in the
    // refused lines fits several. The help lines compare "sweep --h" with a plain --help, which
    // relies on the help being the same after a command.
    const std::vector<Abbreviated> cases{
        {{"design", "--freq", "14.2", "--max-w", "150", "--max-l=400", "--fo", "json"},
         with(design("14.2"), {"--format", "json"})},
        // beside --frequencies, which model takes too; the engine is missing either way
        {{"model", "--freq", "14.2", "--max-width", "150", "--max-length", "400",
          "--frequencie", "7.1,14.2", "--eng", "/nonexistent/nec2c"},
         with(model14(), {"--frequencies", "7.1,14.2", "--engine", "/nonexistent/nec2c"})},
        {{"termination", "--p", "1000", "--r", "30", "--b", "--s", "e12"},
         {"termination", "--pep", "1000", "--resistor-watts", "30", "--buildable", "--series",
          "e12"}},
        {{"nec", "--freq", "14.2", "--max-width", "150", "--max-length", "400", "--unt",
          "--g", "poor"},
         {"nec", "--frequency", "14.2", "--max-width", "150", "--max-length", "400",
          "--unterminated", "--ground", "poor"}},
        {{"--he"}, {"--help"}},
        {{"sweep", "--h"}, {"--help"}},
        {{"--v"}, {"--version"}},
    };
    for (const Abbreviated& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        const ToolRun abbreviated = runTool(calcPath(), c.line);
        const ToolRun whole = runTool(calcPath(), c.whole);
        // Without this the test could pass on nothing: two lines refused in the same words would
        // also agree in status and in both streams. Only status 2 is ruled out, because the model
        // case is meant to end with status 3 at the engine that is not found.
        EXPECT_NE(whole.status, 2) << whole.err;
        EXPECT_EQ(abbreviated.status, whole.status);
        EXPECT_EQ(abbreviated.out, whole.out);
        // Standard error counts as well. For the model case it is the stream that carries the
        // message, and it has to name the same engine whether --eng or --engine was typed.
        EXPECT_EQ(abbreviated.err, whole.err);
    }
}

// Each line is run twice, first to standard output for the reference and then with --output, so
// the expected text is never written down here. The three lines cover different kinds of output:
// the text of one design, a sweep as json, and a plan.
TEST(CalcLine, OutputIntoAFileIsWhatStandardOutputGets) {
    const std::string path = privateTemporaryPath("rhombic-calc-output-test").string();
    const std::vector<std::vector<std::string>> lines{
        design("14.2"),
        {"sweep", "--from", "14", "--to", "14.25", "--step", "0.25", "--max-width", "150",
         "--max-length", "400", "--format", "json"},
        {"plan", "--frequency", "14.2", "--max-width", "150", "--max-length", "400"}};
    for (const std::vector<std::string>& line : lines) {
        SCOPED_TRACE(line[0]);
        const ToolRun plain = runTool(calcPath(), line);
        // The same words with nothing but --output added, so that any difference can come only
        // from where the output goes. The second run must be silent on both streams: a copy on
        // standard output or a note that the file was written would fail.
        const ToolRun intoFile = runTool(calcPath(), with(line, {"--output", path}));
        EXPECT_EQ(intoFile.status, 0);
        EXPECT_EQ(intoFile.out, "");
        EXPECT_EQ(intoFile.err, "");
        // Opened as binary so that the stream translates no line endings, which text mode does on
        // Windows. The comparison is then of the bytes in the file.
        std::ifstream written(path, std::ios::binary);
        // The stream-buffer iterators take every byte, blanks and newlines included, where reading
        // with >> would skip them; the empty braces are the end iterator. A file that could not be
        // opened reads as an empty string, which differs from any output that is not empty.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), plain.out);
        std::remove(path.c_str());
    }
}

// Runs the same lines under the C locale and under a German one and asks for equal output. A
// program that took its decimal point from the environment would print 14,2 for 14.2, which breaks
// json and an NEC deck, or stop reading 14.2 at the point. The check with printf comes first
// because a locale that cannot be loaded falls back to C, and the comparison would then pass
// without testing anything.
TEST(CalcLine, TheEnvironmentsLocaleChangesNothing) {
#ifdef _WIN32
    GTEST_SKIP() << "the locale is glibc's, generated by localedef: the Linux build runs this";
#endif
    // de_DE.UTF-8, generated into the build: its decimal point is a comma
    const std::vector<std::string> german{"LOCPATH=" RHOMBIC_TEST_LOCALE_DIR, "LC_ALL=de_DE.UTF-8",
                                          "LANG=de_DE.UTF-8"};
    // a program that follows the environment's locale shows it
    ASSERT_EQ(runTool("printf", {"%.1f", "0.5"}, german).out, "0,5")
        << "no de_DE.UTF-8 locale in " RHOMBIC_TEST_LOCALE_DIR " (localedef and glibc's locale data)";
    // One line for each kind of output that holds numbers: json, text, an NEC deck and a plan. The
    // frequencies 14.2, 3.6 and 28.5 all have a fraction, so the decimal point matters in reading
    // the line as well as in writing the result.
    const std::vector<std::vector<std::string>> lines{
        with(design("14.2"), {"--format", "json"}),
        with(design("3.6", "600", "1600"), {"--format", "text"}),
        {"nec", "--frequency", "28.5", "--max-width", "100", "--max-length", "200"},
        {"plan", "--frequency", "14.2", "--max-width", "150", "--max-length", "400"}};
    for (const std::vector<std::string>& line : lines) {
        SCOPED_TRACE(line[0]);
        // LC_ALL outranks LANG and the single LC_ variables, so the reference is made in the C
        // locale whatever the tester's own environment says.
        const ToolRun plain = runTool(calcPath(), line, {"LC_ALL=C"});
        const ToolRun local = runTool(calcPath(), line, german);
        // Guards the comparison after it: if the German locale made the program refuse 14.2, and
        // the reference run failed too, both outputs could be empty and still be equal.
        EXPECT_EQ(local.status, 0);
        EXPECT_EQ(local.out, plain.out);
    }
}


// The ends of each modelling range are inside it: the line gets past the options (to the
// missing engine, status 3, or to the deck); the table's calculations keep their own rules.
TEST(ModelRanges, TheEndsAreInsideAndTheTablesOwnCalculationsKeepTheirRules) {
    // The counterpart of the refused range cases: 300 passes here where 300.00003 is refused
    // there, and 0.1 where 0.099999994 is. Together the lines touch the upper end of the height
    // and both ends of the wire diameter, the frequency, the side and the leg angle. The height
    // has no lower end to try, since 0 itself is excluded. Changing a limit means changing both
    // tests.
    const std::vector<std::vector<std::string>> lines{
        with(model14(), {"--height", "300", "--engine", "/nonexistent/nec2c"}),
        with(model14(), {"--wire-diameter", "0.1", "--engine", "/nonexistent/nec2c"}),
        with(model14(), {"--wire-diameter", "30", "--frequencies", "1.5,60",
                         "--engine", "/nonexistent/nec2c"}),
        {"model", "--frequency", "14.2", "--side", "1", "--leg-angle", "10", "--engine",
         "/nonexistent/nec2c"},
        {"model", "--frequency", "14.2", "--side", "2000", "--leg-angle", "170", "--engine",
         "/nonexistent/nec2c"},
    };
    for (const std::vector<std::string>& line : lines) {
        SCOPED_TRACE(line.back());
        // Status 3 comes only after the options are accepted, when the engine is looked for and
        // not found. A limit that shut out its own end would give 2 instead. The engine that does
        // not exist thus keeps the test quick and independent of what is installed.
        EXPECT_EQ(runTool(calcPath(), line).status, 3);
    }
    // design calculates without an NEC run, so the 1.5 MHz floor of the model does not bind it:
    // 0.5 MHz is a third of that and still gives a result.
    EXPECT_EQ(runTool(calcPath(), design("0.5")).status, 0);
    // The deck keeps some of the ranges and not others. 100 MHz is past the 60 MHz limit of the
    // model and is accepted, while the height is limited here too: 300 is its last permitted
    // value, and HeightJustPast300InTheDeck has the next one refused.
    EXPECT_EQ(runTool(calcPath(), {"nec", "--frequency", "100", "--max-width", "150",
                                   "--max-length", "400", "--height", "300"})
                  .status,
              0);
}

}  // namespace
}  // namespace rhombic
