// The table itself, and each command's run of its own request.
#include "calc/command_table.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <variant>

#include "calc/command_lines.hpp"
#include "calc/commands/design/design_commands.hpp"
#include "calc/commands/model/model_command.hpp"
#include "calc/commands/optimize/optimize.hpp"
#include "calc/commands/path/path_command.hpp"
#include "calc/commands/sweep/sweep_command.hpp"
#include "calc/commands/termination/termination_command.hpp"

namespace rhombic {
namespace {

// Each command's run of the request its reader built.
CalcRun designRun(const CommandRequest& request, const CommandContext& context) {
    // std::get throws std::bad_variant_access when the request holds another command's
    // alternative. It succeeds because each row of the table pairs this function with the reader
    // of the same type: readCommandLine<DesignRequest> fills the variant and designRun takes it
    // out. The other run functions below rest on the same pairing.
    return runDesign(std::get<DesignRequest>(request), context.failures);
}

// The context goes unused but stays in the signature, because the table's `run` is one function
// pointer type for all the commands. A plan is drawn from its request alone, without engine,
// version or failure reporter.
CalcRun planRun(const CommandRequest& request, const CommandContext&) {
    return runPlan(std::get<PlanRequest>(request));
}

// Of the context a deck needs only the version, which runNec passes on to necDeck both on the real
// site and off it. No engine host is needed to write one.
CalcRun necRun(const CommandRequest& request, const CommandContext& context) {
    return runNec(std::get<NecRequest>(request), context.version);
}

// Only the failure reporter is passed on. The format, the output path and the resistor options are
// already in the request, the format starting from the row's default.
CalcRun terminationRun(const CommandRequest& request, const CommandContext& context) {
    return runTermination(std::get<TerminationRequest>(request), context.failures);
}

// The frequencies were read as given, while the maximum width and length are in metres by now: the
// reader's checkLine converts them when the line is in feet, so the run must not convert them
// again.
CalcRun sweepRun(const CommandRequest& request, const CommandContext& context) {
    return runSweep(std::get<SweepRequest>(request), context.failures);
}

CalcRun pathRun(const CommandRequest& request, const CommandContext&) {
    return runPath(std::get<PathCommandRequest>(request));
}

// The one run that takes the whole context. The host is handed on as the pointer it is, null
// included, so whoever fills CommandContext decides whether an engine is there.
CalcRun modelRun(const CommandRequest& request, const CommandContext& context) {
    return runModel(std::get<ModelRequest>(request), context.host, context.version,
                    context.failures);
}

// Like optimizeRun, takes the host and the version but no failure reporter.
CalcRun patternRun(const CommandRequest& request, const CommandContext& context) {
    return runPattern(std::get<PatternRequest>(request), context.host, context.version);
}

CalcRun optimizeRun(const CommandRequest& request, const CommandContext& context) {
    return runOptimize(std::get<OptimizeRequest>(request), context.host, context.version);
}

// The fields are positional: command, name, needed, allowed, lists, default format, help, read,
// run. The three option sets share one type, so swapping two of them still compiles. `read` and
// `run` must name the same request type. The default format is put into the request before any
// option is read, so sweep writes CSV unless --format says otherwise. Raise the count with a new
// row: too many rows fail to compile, but too high a count leaves an empty row with null function
// pointers.
constexpr std::array<CommandEntry, 9> commands{{
    {Command::Design, "design", designOptions,
     bit(FormatOption) | bit(FeetOption) | siteAimOptions | bit(HeightOption), OptionSet{0},
     OutputFormat::Text,
     "  design       the rhombus for a site:\n"
     "                 --frequency MHZ --max-width M --max-length M\n"
     "                 [--format text|json|csv]\n",
     readCommandLine<DesignRequest>, designRun},
    {Command::Termination, "termination", bit(PepOption) | bit(ResistorWattsOption),
     bit(FormatOption) | bit(BuildableOption) | bit(SeriesOption), OptionSet{0}, OutputFormat::Text,
     "  termination  the termination resistor network:\n"
     "                 --pep W --resistor-watts W [--format text|json|csv]\n"
     "                 [--buildable [--series e12|e24]]: also the networks of whole\n"
     "                 standard resistors within 2 % and within their rating\n",
     readCommandLine<TerminationRequest>, terminationRun},
    {Command::Sweep, "sweep", bit(FromOption) | bit(ToOption) | bit(StepOption) | siteOptions,
     bit(FormatOption) | bit(FeetOption), OptionSet{0}, OutputFormat::Csv,
     "  sweep        one design for each frequency FROM + i * STEP up to TO:\n"
     "                 --from MHZ --to MHZ --step MHZ --max-width M --max-length M\n"
     "                 [--format csv|json|text]\n",
     readCommandLine<SweepRequest>, sweepRun},
    {Command::Nec, "nec", designOptions, modelOptions | bit(FeetOption) | siteAimOptions,
     OptionSet{0},
     OutputFormat::Text,
     "  nec          a NEC-2 input deck of the design, on standard output:\n"
     "                 the design options, [--height M] [--ground GROUND]\n"
     "                 [--wire-diameter MM] [--terminated|--unterminated]\n",
     readCommandLine<NecRequest>, necRun},
    {Command::Plan, "plan", designOptions, bit(FeetOption) | siteAimOptions | bit(HeightOption),
     OptionSet{0},
     OutputFormat::Text,
     "  plan         an SVG drawing of the rhombus to scale, on standard output:\n"
     "                 the design options\n",
     readCommandLine<PlanRequest>, planRun},
    // a site or a given rhombus: its reader checks which
    {Command::Model, "model", bit(FrequencyOption),
     engineOptions | bit(FrequenciesOption) | bit(JobsOption) | bit(ElevationOption) |
         bit(CheckOption) | bit(ConvergenceOption) | bit(PepOption) | bit(ResistorWattsOption) |
         bit(SeriesOption) | siteAimOptions | pathOptions,
     bit(FrequenciesOption) | bit(ElevationOption),
     OutputFormat::Text,
     "  model        the design (or --side M --leg-angle DEG at --frequency) run\n"
     "               through nec2c: peak and lobes, axis gain, F/B, F/R, beamwidths,\n"
     "               feed impedance and SWR, where the power goes:\n"
     "                 the design options, the deck options,\n"
     "                 [--frequencies LIST] [--jobs N] [--elevation LIST] [--check]\n"
     "                 [--convergence]\n"
     "                 [--pep W --resistor-watts W [--series e12|e24]]\n"
     "                 [--from POS --to POS [the path's options]]: also the gain\n"
     "                 on the axis at the elevations of each of the path's modes\n"
     "                 [--engine PATH] [--format text|json|csv]\n",
     readCommandLine<ModelRequest>, modelRun},
    {Command::Pattern, "pattern", bit(FrequencyOption),
     engineOptions | bit(PlotOption) | siteAimOptions, OptionSet{0}, OutputFormat::Csv,
     "  pattern      the pattern of the design through nec2c, as CSV, or as an SVG\n"
     "               polar plot: the options of model's single run, [--plot\n"
     "               azimuth|elevation]\n",
     readCommandLine<PatternRequest>, patternRun},
    {Command::Optimize, "optimize", designOptions, optimizeOptions | siteAimOptions,
     bit(FrequencyOption) | bit(HeightOption),
     OutputFormat::Text,
     "  optimize     the best rhombus for the site by a search with nec2c:\n"
     "                 --frequency MHZ[,MHZ...] (or bands: 20m,15m) --max-width M\n"
     "                 --max-length M [--height M[,M...]] and the deck options,\n"
     "                 [--goal axis|peak] [--elevation DEG] [--over worst|mean]\n"
     "                 [--pep W --resistor-watts W] [--jobs N] [--deck FILE]\n"
     "                 [--plan FILE] [--plot FILE] [--engine PROGRAM]\n"
     "                 [--from POS --to POS [the path's options] [--modes K]]: the\n"
     "                 goal the mean gain on the axis, every degree of the path's\n"
     "                 lowest K modes (default 2), in place of --goal, --elevation\n"
     "                 [--format text|json|csv]\n",
     readCommandLine<OptimizeRequest>, optimizeRun},
    {Command::Path, "path", bit(FromOption) | bit(ToOption), pathOptions, OptionSet{0},
     OutputFormat::Text,
     "  path         from one place to another on the WGS84 ellipsoid: the distance\n"
     "               and the bearings of the short and the long path, and the\n"
     "               elevations of the hop modes off the E and F2 layers (geometry\n"
     "               only; the ionosphere decides which mode carries the signal):\n"
     "                 --from POS --to POS [--long-path] [--layer-heights LO,HI]\n"
     "                 [--min-elevation DEG] [--format text|json|csv]\n"
     "               POS: a locator (JO31, JO31le, JO31le12, JO31le12ab), decimal\n"
     "               degrees lat,lon (51.5,-0.12), or degrees, minutes and seconds\n"
     "               with N/S and E/W (51 30 N 0 7 12 W); --layer-heights: the F2\n"
     "               layer in km (default 250,400; E at 110); the modes from\n"
     "               --min-elevation (default 1) to 35 degrees, of the long path\n"
     "               with --long-path\n",
     readCommandLine<PathCommandRequest>, pathRun},
}};

}  // namespace

// The span views the constexpr array above, which has static storage, so callers may keep it, and
// references to its rows, for the whole run of the program. Its order is that of the rows, so
// moving a row moves its command in the help.
std::span<const CommandEntry> commandTable() { return commands; }

// Looks the row up by its `command` field and not by the enum's value as an index, so the rows can
// be reordered for the help without touching the enum. The reference points into the static table
// and is never dangling.
const CommandEntry& commandEntry(Command command) {
    // A linear search, ample for nine rows. The first match wins, so a second row with the same
    // command would never be returned from here.
    const auto entry = std::find_if(commands.begin(), commands.end(),
                                    [command](const CommandEntry& row) { return row.command == command; });
    // A new Command value needs its row before anything looks it up: the search has no other
    // answer for a command without one.
    assert(entry != commands.end());   // every command has its row
    return *entry;
}

}  // namespace rhombic
