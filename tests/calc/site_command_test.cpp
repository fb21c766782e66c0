/*
 * Checks how the calculator's command line handles options about a real site: which combinations
 * it refuses, how the path's two ends aim the axis, and how the stake-out picks its format. The
 * tests build an argument list, hand it to `runCalc` and compare the returned status, output,
 * error text and files. The two refusal tests walk tables of cases and share `expectRefused`,
 * which compares the error text whole. The other two expect status 0 and then look only for a
 * known piece of the output or for the first characters of the stake-out.
 */
#include "calc/site_command.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "calc/calc.hpp"
#include "support/temporary_path.hpp"

namespace rhombic {
namespace {

// The line after the program's name is refused with `message`, status 2 and nothing written.
void expectRefused(const std::vector<std::string>& line, const std::string& message) {
    // The program's name goes first, as in a real argument list, so the cases hold only what a
    // user types after it.
    std::vector<std::string> arguments{"rhombic-calc"};
    arguments.insert(arguments.end(), line.begin(), line.end());
    const CalcRun run = runCalc(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.files.empty());
    // The whole error text is compared, so a second line or a usage text after the message would
    // fail too. The prefix and the line end are added here and do not belong in the tables.
    EXPECT_EQ(run.err, "rhombic-calc: " + message + "\n");
}

struct SiteRefusal {
    std::string name;
    std::vector<std::string> options;   // after "design --frequency 14.2"
    std::string message;
};

TEST(SiteCommand, RefusesWhatItCannotUseInOneLineAndWritesNothing) {
    const std::string field = privateTemporaryPath("site_command_field").string() + ".geojson";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // first run reads it. GeoJSON puts longitude first, the reverse of the LAT,LON that --origin
    // and --from take. The ring's last position repeats its first to close it: four positions make
    // a triangle.
    std::ofstream(field) << "{\"type\":\"Polygon\",\"coordinates\":[[[-0.97,51.45],[-0.96,51.45],"
                            "[-0.96,51.46],[-0.97,51.45]]]}";
    const std::vector<std::string> rectangle{"--max-width", "150", "--max-length", "400"};
    // Takes its options by value because it puts the rectangle in front of them: {"--margin",
    // "-1"} becomes --max-width 150 --max-length 400 --margin -1.
    const auto onRectangle = [&](std::vector<std::string> more) {
        more.insert(more.begin(), rectangle.begin(), rectangle.end());
        return more;
    };
    // The texts are the exact wording users see, so a reworded message must be changed here as
    // well. Some cases need a second option to reach their message: --margin makes the rectangle a
    // real site before --feet is refused, while --height beside the bare rectangle is refused
    // because width and length alone do not make one.
    const std::vector<SiteRefusal> cases{
        {"both sites", {"--site", field, "--max-width", "150", "--axis-bearing", "0"},
         "design: --site or the rectangle (--max-width, --max-length, --site-bearing), not both"},
        {"a negative margin", onRectangle({"--margin", "-1"}),
         "--margin: '-1' is not a number from 0 to 10000"},
        {"a tolerance past 90", onRectangle({"--bearing-tolerance", "90.5"}),
         "--bearing-tolerance: '90.5' is not a number from 0 to 90"},
        {"a bearing in words", onRectangle({"--axis-bearing", "east"}),
         "--axis-bearing: 'east' is not a number from -360 to 360"},
        {"an origin of one number", onRectangle({"--origin", "51.5"}),
         "--origin: '51.5' is not LAT,LON in decimal degrees"},
        {"an origin off the globe", onRectangle({"--origin", "95,0"}),
         "--origin: '95,0' is not LAT,LON in decimal degrees"},
        {"an unknown stake-out format", onRectangle({"--stakeout-format", "shp"}),
         "--stakeout-format: 'shp' is not csv, gpx, kml or geojson"},
        {"a stake-out file of no known kind", onRectangle({"--stakeout", "poles.txt"}),
         "--stakeout: 'poles.txt' ends in none of .csv, .gpx, .kml, .geojson: give "
         "--stakeout-format"},
        {"a GPX off the map", onRectangle({"--site-bearing", "10", "--stakeout", "poles.gpx"}),
         "--stakeout: 'poles.gpx' needs the site on the map: a GeoJSON site or --origin LAT,LON"},
        {"feet", onRectangle({"--margin", "3", "--feet"}),
         "design: the real site is given and shown in metres: no --feet"},
        {"no such file", {"--site", "/nonexistent/field.csv", "--axis-bearing", "0"},
         "--site: cannot read '/nonexistent/field.csv'"},
        {"a GeoJSON site with an origin", {"--site", field, "--axis-bearing", "0", "--origin", "1,2"},
         "design: a GeoJSON site has its reference corner on the map: no --origin"},
        {"a height with no site", {"--max-width", "150", "--max-length", "400", "--height", "9"},
         "design: --height is the poles' on the real site: it goes with --site, --site-bearing, "
         "--margin or --to"},
        {"a file site with no bearing", {"--site", field},
         "design: --site needs --axis-bearing or --to, the bearing to the target"},
    };
    for (const SiteRefusal& item : cases) {
        // A failed check is reported at its line inside `expectRefused`, which is the same for
        // every case; the trace tells which case it was.
        SCOPED_TRACE(item.name);
        std::vector<std::string> arguments{"design", "--frequency", "14.2"};
        arguments.insert(arguments.end(), item.options.begin(), item.options.end());
        expectRefused(arguments, item.message);
    }
    // A failed EXPECT does not leave the test, so the file is removed after failed cases too.
    std::remove(field.c_str());
}

// The bearing from the path: --to and --axis-bearing are two answers to one question, a
// path has two ends, and the commands that have another use for the site's rectangle take
// the ends only with the real site.
TEST(SiteCommand, RefusesAPathThatCannotAimTheRhombus) {
    struct Case {
        std::string name;
        // Holds the command as well, unlike `SiteRefusal`, because the cases here run over several
        // commands.
        std::vector<std::string> line;   // after "rhombic-calc"
        std::string message;
    };
    const std::vector<std::string> site{"--frequency", "14.2", "--max-width", "150",
                                        "--max-length", "400"};
    // The command has to come first, then the shared options, then the case's own: `on("plan",
    // {"--to", "50,30"})` gives plan --frequency 14.2 --max-width 150 --max-length 400 --to 50,30.
    const auto on = [&](std::string command, std::vector<std::string> more) {
        std::vector<std::string> line{std::move(command)};
        line.insert(line.end(), site.begin(), site.end());
        line.insert(line.end(), more.begin(), more.end());
        return line;
    };
    // The clash of the two bearings is tried on four commands, since the message opens with the
    // command's own name. `design` gets --axis-bearing after the ends and the others before them,
    // so the order must not matter. The last case is written out without `on`, which would add the
    // rectangle's width and length to a rhombus given by its side and angle.
    const std::vector<Case> cases{
        {"the bearing twice", on("design", {"--from", "51.45,-0.97", "--to", "50,30",
                                            "--axis-bearing", "90"}),
         "design: --axis-bearing or the bearing to --to, not both"},
        {"the bearing twice on the plan", on("plan", {"--axis-bearing", "90", "--margin", "5",
                                                      "--from", "51.45,-0.97", "--to", "50,30"}),
         "plan: --axis-bearing or the bearing to --to, not both"},
        {"the bearing twice on model", on("model", {"--site-bearing", "45", "--axis-bearing",
                                                    "90", "--from", "51.45,-0.97", "--to", "50,30"}),
         "model: --axis-bearing or the bearing to --to, not both"},
        {"the bearing twice on optimize", on("optimize", {"--axis-bearing", "90", "--from",
                                                          "51.45,-0.97", "--to", "50,30"}),
         "optimize: --axis-bearing or the bearing to --to, not both"},
        {"no far end", on("design", {"--from", "51.45,-0.97", "--margin", "5"}),
         "design: the path needs --from and --to"},
        {"no own place", on("plan", {"--to", "50,30"}), "plan: the path needs --from and --to"},
        {"the long way round of no path", on("design", {"--long-path", "--margin", "5"}),
         "design: the path needs --from and --to"},
        {"one place twice", on("design", {"--from", "50,30", "--to", "50,30"}),
         "design: --from and --to are the same place"},
        {"a deck aimed with no site", on("nec", {"--from", "51.45,-0.97", "--to", "50,30"}),
         "nec: --from and --to aim the rhombus on the real site: they go with --site, "
         "--site-bearing or --margin"},
        {"a given rhombus on a site", {"model", "--frequency", "14.2", "--side", "100",
                                       "--leg-angle", "70", "--margin", "5"},
         "model: a site (--max-width, --max-length) or a rhombus (--side, --leg-angle), not both"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        expectRefused(item.line, item.message);
    }
}

// --to aims the axis at the path's bearing, the long way round's with --long-path: the
// placement says the path's bearing (as `path` gives it) where --axis-bearing said its own.
TEST(SiteCommand, TheBearingToTheFarEndAimsTheAxis) {
    struct Case {
        std::string command;
        std::vector<std::string> more;
        std::string axisLine;
    };
    const std::vector<std::string> ends{"--from", "51.45,-0.97", "--to", "47,30"};
    // In the last case the site is turned to 45 degrees, yet the axis stays at 90.219: the path
    // sets it, not the site's sides.
    const std::vector<Case> cases{
        {"design", {}, "Axis at bearing 90.219 degrees (turned 0.000)"},
        {"design", {"--long-path"}, "Axis at bearing 270.819 degrees (turned 0.000)"},
        {"design", {"--site-bearing", "45", "--margin", "10"},
         "Axis at bearing 90.219 degrees (turned 0.000), margin 10.000 m."},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.axisLine);
        std::vector<std::string> arguments{"rhombic-calc", item.command, "--frequency", "14.2",
                                           "--max-width", "150", "--max-length", "400"};
        arguments.insert(arguments.end(), ends.begin(), ends.end());
        arguments.insert(arguments.end(), item.more.begin(), item.more.end());
        const CalcRun run = runCalc(arguments);
        // ASSERT ends the test at the first refused run and shows its error text, as there is no
        // placement to search then.
        ASSERT_EQ(run.status, 0) << run.err;
        // Only a part of the output is looked for. The first case's text is also the beginning of
        // the third's, so it says nothing about what follows the bearing.
        EXPECT_NE(run.out.find(item.axisLine), std::string::npos) << run.out;
    }
}

TEST(SiteCommand, TheStakeoutTakesItsFormatFromTheExtensionUnlessNamed) {
    // --stakeout stands last so that the first string of each case becomes its value. --origin is
    // needed for the GPX case, which is refused when the site is not on the map.
    const std::vector<std::string> line{"rhombic-calc", "design", "--frequency", "14.2",
                                        "--max-width", "150", "--max-length", "400",
                                        "--origin", "51.45,-0.97", "--stakeout"};
    struct Case {
        std::vector<std::string> more;
        std::string start;
    };
    // p.GPX shows that the extension's case does not matter, and p.txt that a named format serves
    // where the extension tells nothing. GPX and KML both begin with <?xml, so this check does not
    // tell those two apart.
    for (const Case& item : std::vector<Case>{
             {{"p.GPX"}, "<?xml"}, {{"p.kml"}, "<?xml"}, {{"p.geojson"}, "{\"type\""},
             {{"p.csv"}, "pole,x_m"}, {{"p.txt", "--stakeout-format", "csv"}, "pole,x_m"}}) {
        SCOPED_TRACE(item.more.front());
        std::vector<std::string> arguments = line;
        arguments.insert(arguments.end(), item.more.begin(), item.more.end());
        const CalcRun run = runCalc(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        // Must stay an ASSERT: the next lines read `files[0]`, which does not exist if nothing was
        // written.
        ASSERT_EQ(run.files.size(), 1u);
        EXPECT_EQ(run.files[0].path, item.more.front());
        // `substr` stops at the end of a shorter text, so an empty file fails the comparison
        // instead of throwing.
        EXPECT_EQ(run.files[0].text.substr(0, item.start.size()), item.start);
    }
}

}  // namespace
}  // namespace rhombic
