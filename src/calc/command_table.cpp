// The table itself, and each command's reader: the parsed line taken apart into the
// command's own request.
#include "calc/command_table.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>

#include "calc/commands/design/design_commands.hpp"
#include "calc/commands/model/model_command.hpp"
#include "calc/commands/optimize/optimize.hpp"
#include "calc/commands/path/path_command.hpp"
#include "calc/commands/sweep/sweep_command.hpp"
#include "calc/commands/termination/termination_command.hpp"

namespace rhombic {
namespace {

// Each command's request from the line: its own options, and nothing of the others'.

// The path of --from and --to, where they are given.
std::optional<PathRequest> pathOf(const ParsedLine& line) {
    return line.pathGiven ? std::optional(line.path) : std::nullopt;
}

SiteDesignRequest siteDesignOf(const ParsedLine& line) {
    SiteDesignRequest request;
    request.frequencyMHz = line.frequencyMHz;
    request.maxWidthM = line.maxWidthM;
    request.maxLengthM = line.maxLengthM;
    request.site = line.site;
    request.path = pathOf(line);
    request.unit = line.unit;
    request.outputPath = line.outputPath;
    return request;
}

CalcRun designRun(const ParsedLine& line, const CommandContext& context) {
    DesignRequest request;
    static_cast<SiteDesignRequest&>(request) = siteDesignOf(line);
    request.format = line.format;
    request.poleHeightM = line.model.heightM;
    return runDesign(request, context.failures);
}

CalcRun planRun(const ParsedLine& line, const CommandContext&) {
    PlanRequest request;
    static_cast<SiteDesignRequest&>(request) = siteDesignOf(line);
    request.poleHeightM = line.model.heightM;
    return runPlan(request);
}

CalcRun necRun(const ParsedLine& line, const CommandContext& context) {
    NecRequest request;
    static_cast<SiteDesignRequest&>(request) = siteDesignOf(line);
    request.model = line.model;
    return runNec(request, context.version);
}

CalcRun terminationRun(const ParsedLine& line, const CommandContext& context) {
    return runTermination({{line.pepWatts, line.resistorWatts, line.series}, line.buildable,
                           line.format, line.outputPath},
                          context.failures);
}

CalcRun sweepRun(const ParsedLine& line, const CommandContext& context) {
    return runSweep({line.fromMHz, line.toMHz, line.stepMHz, line.maxWidthM, line.maxLengthM,
                     line.format, line.unit, line.outputPath},
                    context.failures);
}

CalcRun pathRun(const ParsedLine& line, const CommandContext&) {
    return runPath({line.path, line.format, line.outputPath});
}

// What model and pattern take of the parsed line.
ModelSubject modelSubjectOf(const ParsedLine& line) {
    ModelSubject subject;
    subject.frequencyMHz = line.frequencyMHz;
    subject.maxWidthM = line.maxWidthM;
    subject.maxLengthM = line.maxLengthM;
    subject.sideM = line.sideM;
    subject.legAngleDeg = line.legAngleDeg;
    subject.model = line.model;
    subject.site = line.site;
    subject.path = pathOf(line);
    subject.engine = line.engine;
    subject.format = line.format;
    subject.unit = line.unit;
    subject.outputPath = line.outputPath;
    return subject;
}

ModelRequest modelRequestOf(const ParsedLine& line) {
    ModelRequest model;
    static_cast<ModelSubject&>(model) = modelSubjectOf(line);
    model.bandMHz = line.frequencies;
    model.elevationsDeg = line.elevationsDeg;
    model.jobs = line.jobs;
    model.check = line.check;
    model.convergence = line.convergence;
    if (line.resistorsGiven) {
        model.resistors = ResistorOptions{line.pepWatts, line.resistorWatts, line.series};
    }
    return model;
}

PatternRequest patternRequestOf(const ParsedLine& line) {
    PatternRequest pattern;
    static_cast<ModelSubject&>(pattern) = modelSubjectOf(line);
    pattern.plot = line.plot;
    return pattern;
}

OptimizeRequest optimizeRequestOf(const ParsedLine& line) {
    const OptimizeArguments& given = line.optimize;
    OptimizeRequest optimize;
    optimize.frequenciesMHz = given.frequenciesMHz;
    optimize.maxWidthM = line.maxWidthM;
    optimize.maxLengthM = line.maxLengthM;
    optimize.heightsM = given.heightsM;
    optimize.model = line.model;
    optimize.site = line.site;
    optimize.path = pathOf(line);
    optimize.modes = given.modes;
    optimize.goal = given.goal;
    optimize.elevationDeg = given.elevationDeg;
    optimize.over = given.over;
    optimize.pepWatts = line.pepWatts;
    optimize.resistorWatts = line.resistorWatts;
    optimize.engine = line.engine;
    optimize.jobs = line.jobs;
    optimize.format = line.format;
    optimize.unit = line.unit;
    optimize.outputPath = line.outputPath;
    optimize.deckFile = given.deckFile;
    optimize.planFile = given.planFile;
    optimize.plotFile = given.plotFile;
    return optimize;
}


CalcRun modelRun(const ParsedLine& line, const CommandContext& context) {
    return runModel(modelRequestOf(line), context.host, context.version, context.failures);
}

CalcRun patternRun(const ParsedLine& line, const CommandContext& context) {
    return runPattern(patternRequestOf(line), context.host, context.version);
}

CalcRun optimizeRun(const ParsedLine& line, const CommandContext& context) {
    return runOptimize(optimizeRequestOf(line), context.host, context.version);
}

constexpr std::array<CommandEntry, 9> commands{{
    {Command::Design, "design", designOptions,
     bit(FormatOption) | bit(FeetOption) | siteAimOptions | bit(HeightOption), OutputFormat::Text,
     "  design       the rhombus for a site:\n"
     "                 --frequency MHZ --max-width M --max-length M\n"
     "                 [--format text|json|csv]\n",
     designRun},
    {Command::Termination, "termination", bit(PepOption) | bit(ResistorWattsOption),
     bit(FormatOption) | bit(BuildableOption) | bit(SeriesOption), OutputFormat::Text,
     "  termination  the termination resistor network:\n"
     "                 --pep W --resistor-watts W [--format text|json|csv]\n"
     "                 [--buildable [--series e12|e24]]: also the networks of whole\n"
     "                 standard resistors within 2 % and within their rating\n",
     terminationRun},
    {Command::Sweep, "sweep", bit(FromOption) | bit(ToOption) | bit(StepOption) | siteOptions,
     bit(FormatOption) | bit(FeetOption), OutputFormat::Csv,
     "  sweep        one design for each frequency FROM + i * STEP up to TO:\n"
     "                 --from MHZ --to MHZ --step MHZ --max-width M --max-length M\n"
     "                 [--format csv|json|text]\n",
     sweepRun},
    {Command::Nec, "nec", designOptions, modelOptions | bit(FeetOption) | siteAimOptions,
     OutputFormat::Text,
     "  nec          a NEC-2 input deck of the design, on standard output:\n"
     "                 the design options, [--height M] [--ground GROUND]\n"
     "                 [--wire-diameter MM] [--terminated|--unterminated]\n",
     necRun},
    {Command::Plan, "plan", designOptions, bit(FeetOption) | siteAimOptions | bit(HeightOption),
     OutputFormat::Text,
     "  plan         an SVG drawing of the rhombus to scale, on standard output:\n"
     "                 the design options\n",
     planRun},
    // a site or a given rhombus: parseOptions checks which
    {Command::Model, "model", bit(FrequencyOption),
     engineOptions | bit(FrequenciesOption) | bit(JobsOption) | bit(ElevationOption) |
         bit(CheckOption) | bit(ConvergenceOption) | bit(PepOption) | bit(ResistorWattsOption) |
         bit(SeriesOption) | siteAimOptions | pathOptions,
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
     modelRun},
    {Command::Pattern, "pattern", bit(FrequencyOption),
     engineOptions | bit(PlotOption) | siteAimOptions, OutputFormat::Csv,
     "  pattern      the pattern of the design through nec2c, as CSV, or as an SVG\n"
     "               polar plot: the options of model's single run, [--plot\n"
     "               azimuth|elevation]\n",
     patternRun},
    {Command::Optimize, "optimize", designOptions, optimizeOptions | siteAimOptions,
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
     optimizeRun},
    {Command::Path, "path", bit(FromOption) | bit(ToOption), pathOptions, OutputFormat::Text,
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
     pathRun},
}};

}  // namespace

std::span<const CommandEntry> commandTable() { return commands; }

const CommandEntry& commandEntry(Command command) {
    const auto entry = std::find_if(commands.begin(), commands.end(),
                                    [command](const CommandEntry& row) { return row.command == command; });
    assert(entry != commands.end());   // every command has its row
    return *entry;
}

}  // namespace rhombic
