// The readers of the commands' lines. A command's options are read in the order of the line,
// each by the reader of its group; then the command's checks of them together run in a fixed
// order, so that a line with several problems is always refused for the same one.
#include "calc/command_lines.hpp"

#include <array>
#include <cassert>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "calc/command_table.hpp"
#include "calc/line_checks.hpp"
#include "calc/option_ids.hpp"
#include "calc/option_readers.hpp"
#include "export/model_ranges.hpp"
#include "export/real_text.hpp"
#include "export/units.hpp"

namespace rhombic {
namespace {

using Problem = std::optional<std::string>;

// The end of a reader: the line holds only the options of the command (collectOptions), and
// its reader reads each of them.
Problem notTaken(const GivenOption& option) {
    assert(false);   // an option that the command's row allows and its reader does not read
    return optionName(option.id) + " is not read by the command's reader";
}

// A length given in feet, in metres; an absent or unset one as it is.
void inMetres(Single& length) {
    if (length > 0) length = feetToMetres(length);
}
void inMetres(std::optional<Single>& length) {
    if (length) length = feetToMetres(*length);
}

// The checks that open the line of a command with the real site: the site's aim, --site
// against the rectangle, and the options the command needs.
Problem siteLineChecks(PathEnds ends, LineGiven& line, SiteOptions& site,
                       const std::optional<PathRequest>& path) {
    if (Problem problem = siteAimProblem(ends, line, site, path)) return problem;
    if (Problem problem = siteOrRectangle(line)) return problem;
    return missingOption(line);
}

// The frequency, the rectangle, the real site and its aim, and the output's file and unit:
// what design, plan and nec share.
bool readSiteDesignOption(SiteDesignRequest& request, OutputFormat* format,
                          const GivenOption& option, Problem& problem) {
    switch (option.id) {
    case FrequencyOption: problem = readNumber(option, request.frequencyMHz); return true;
    case MaxWidthOption: problem = readNumber(option, request.maxWidthM); return true;
    case MaxLengthOption: problem = readNumber(option, request.maxLengthM); return true;
    default:
        return readOutputOption({format, &request.outputPath, &request.unit}, option, problem) ||
               readSiteOption(request.site, option, problem) ||
               readPathOption(request.path, option, problem);
    }
}

// --height on design and plan: the poles' on the real site.
Problem readPoleHeight(std::optional<Single>& poleHeightM, const GivenOption& option) {
    Single height = 0;
    Problem problem = readNumber(option, height);
    poleHeightM = height;
    return problem;
}

// The checks of design and plan.
template <class Request>
Problem siteDesignChecks(Request& request, LineGiven& line) {
    if (Problem problem =
            siteLineChecks(PathEnds::MakeTheSite, line, request.site, request.path)) {
        return problem;
    }
    if (Problem problem = optionsTogether(line)) return problem;
    if (request.unit == DistanceUnit::Feet) {
        inMetres(request.maxWidthM);
        inMetres(request.maxLengthM);
        inMetres(request.poleHeightM);
    }
    return std::nullopt;
}

Problem readOption(DesignRequest& request, const GivenOption& option) {
    Problem problem;
    if (option.id == HeightOption) return readPoleHeight(request.poleHeightM, option);
    if (readSiteDesignOption(request, &request.format, option, problem)) return problem;
    return notTaken(option);
}

Problem readOption(PlanRequest& request, const GivenOption& option) {
    Problem problem;
    if (option.id == HeightOption) return readPoleHeight(request.poleHeightM, option);
    if (readSiteDesignOption(request, nullptr, option, problem)) return problem;
    return notTaken(option);
}

Problem readOption(NecRequest& request, const GivenOption& option) {
    Problem problem;
    if (readSiteDesignOption(request, nullptr, option, problem) ||
        readDeckOption(request.model, option, problem)) {
        return problem;
    }
    return notTaken(option);
}

// The heights of a deck's options: none or the one of --height.
std::span<const Single> heightsOf(const ModelOptions& model) {
    return model.heightM ? std::span<const Single>(&*model.heightM, 1) : std::span<const Single>();
}

Problem checkLine(NecRequest& request, LineGiven& line) {
    if (Problem problem =
            siteLineChecks(PathEnds::AimOnTheSite, line, request.site, request.path)) {
        return problem;
    }
    if (Problem problem =
            outsideRanges(deckInputs(heightsOf(request.model), request.model.wireDiameterMm))) {
        return problem;
    }
    if (Problem problem = optionsTogether(line)) return problem;
    if (request.unit == DistanceUnit::Feet) {
        inMetres(request.maxWidthM);
        inMetres(request.maxLengthM);
        inMetres(request.model.heightM);
    }
    return std::nullopt;
}

// The checks of the commands that have none of their own beside the shared ones.
Problem plainChecks(LineGiven& line) {
    if (Problem problem = missingOption(line)) return problem;
    return optionsTogether(line);
}

Problem readOption(TerminationRequest& request, const GivenOption& option) {
    Problem problem;
    if (option.id == BuildableOption) {
        request.buildable = true;
        return std::nullopt;
    }
    if (readResistorOption(request.resistors, option, problem) ||
        readOutputOption({&request.format, &request.outputPath, nullptr}, option, problem)) {
        return problem;
    }
    return notTaken(option);
}

Problem readOption(SweepRequest& request, const GivenOption& option) {
    Problem problem;
    switch (option.id) {   // --from and --to are frequencies here
    case FromOption: return readNumber(option, request.fromMHz);
    case ToOption: return readNumber(option, request.toMHz);
    case StepOption: return readNumber(option, request.stepMHz);
    case MaxWidthOption: return readNumber(option, request.maxWidthM);
    case MaxLengthOption: return readNumber(option, request.maxLengthM);
    default: break;
    }
    if (readOutputOption({&request.format, &request.outputPath, &request.unit}, option, problem)) {
        return problem;
    }
    return notTaken(option);
}

Problem checkLine(SweepRequest& request, LineGiven& line) {
    if (Problem problem = plainChecks(line)) return problem;
    if (request.unit == DistanceUnit::Feet) {
        inMetres(request.maxWidthM);
        inMetres(request.maxLengthM);
    }
    return std::nullopt;
}

Problem readOption(PathCommandRequest& request, const GivenOption& option) {
    Problem problem;
    if (readPathOption(request.path, option, problem) ||
        readOutputOption({&request.format, &request.outputPath, nullptr}, option, problem)) {
        return problem;
    }
    return notTaken(option);
}

// What model and pattern share: the frequency, the rhombus (a site or side and leg angle), the
// deck, the real site and its aim, the engine, the output.
bool readSubjectOption(ModelSubject& request, const GivenOption& option, Problem& problem) {
    switch (option.id) {
    case FrequencyOption: problem = readNumber(option, request.frequencyMHz); return true;
    case MaxWidthOption: problem = readNumber(option, request.maxWidthM); return true;
    case MaxLengthOption: problem = readNumber(option, request.maxLengthM); return true;
    case SideOption: problem = readNumber(option, request.sideM); return true;
    case LegAngleOption: problem = readNumber(option, request.legAngleDeg); return true;
    default:
        return readDeckOption(request.model, option, problem) ||
               readSiteOption(request.site, option, problem) ||
               readPathOption(request.path, option, problem) ||
               readEngineOption(request.engine, nullptr, option, problem) ||
               readOutputOption({&request.format, &request.outputPath, &request.unit}, option,
                                problem);
    }
}

// How model's or pattern's line gives its rhombus: a site or side and leg angle, not both,
// and all of the one; and its resistors, both or neither.
Problem rhombusProblem(const ModelSubject& request, const LineGiven& line) {
    const std::string command(line.form.name);
    const OptionSet given = line.given;
    const bool rhombusGiven = (given & givenRhombusOptions) != 0;
    if (rhombusGiven && ((given & siteOptions) != 0 || request.site.given)) {
        return command + ": a site (--max-width, --max-length) or a rhombus (--side, "
                         "--leg-angle), not both";
    }
    const OptionSet wanted = rhombusGiven ? givenRhombusOptions : siteOptions;
    for (const OptionId id : {MaxWidthOption, MaxLengthOption, SideOption, LegAngleOption}) {
        if ((wanted & bit(id)) != 0 && (given & bit(id)) == 0) {
            return command + ": " + optionName(id) + " is missing";
        }
    }
    if (request.legAngleDeg >= 180) {
        return "--leg-angle: " + quoted(shortestText(request.legAngleDeg)) + " is not below 180";
    }
    if (((given & bit(PepOption)) != 0) != ((given & bit(ResistorWattsOption)) != 0)) {
        return command + ": --pep and --resistor-watts go together";
    }
    return std::nullopt;
}

// The checks of model (`band` its --frequencies) and pattern.
Problem subjectChecks(ModelSubject& request, LineGiven& line, PathEnds ends,
                      std::span<const Single> bandMHz) {
    if (Problem problem = siteLineChecks(ends, line, request.site, request.path)) return problem;
    std::vector<RangedInput> inputs =
        deckInputs(heightsOf(request.model), request.model.wireDiameterMm);
    inputs.push_back({&frequencyRange, request.frequencyMHz});
    if (request.sideM > 0) inputs.push_back({&sideRange, request.sideM});
    if (request.legAngleDeg > 0) inputs.push_back({&legAngleRange, request.legAngleDeg});
    if (Problem problem = outsideRanges(inputs, bandMHz)) return problem;
    if (Problem problem = rhombusProblem(request, line)) return problem;
    if (Problem problem = pathWithoutEnds(line)) return problem;
    if (Problem problem = optionsTogether(line)) return problem;
    if (request.unit == DistanceUnit::Feet) {
        for (Single* length : {&request.maxWidthM, &request.maxLengthM, &request.sideM}) {
            inMetres(*length);
        }
        inMetres(request.model.heightM);
    }
    return std::nullopt;
}

Problem readOption(ModelRequest& request, const GivenOption& option) {
    Problem problem;
    ResistorOptions resistors = request.resistors.value_or(ResistorOptions{});
    if (readResistorOption(resistors, option, problem)) {
        request.resistors = resistors;
        return problem;
    }
    if (readEngineOption(request.engine, &request.jobs, option, problem) ||
        readModelOption(request, option, problem) || readSubjectOption(request, option, problem)) {
        return problem;
    }
    return notTaken(option);
}

Problem checkLine(ModelRequest& request, LineGiven& line) {
    return subjectChecks(request, line, PathEnds::AimAndModes, request.bandMHz);
}

Problem readOption(PatternRequest& request, const GivenOption& option) {
    Problem problem;
    if (readPatternOption(request, option, problem) ||
        readSubjectOption(request, option, problem)) {
        return problem;
    }
    return notTaken(option);
}

Problem checkLine(PatternRequest& request, LineGiven& line) {
    return subjectChecks(request, line, PathEnds::AimOnTheSite, {});
}

Problem readOption(OptimizeRequest& request, const GivenOption& option) {
    Problem problem;
    switch (option.id) {
    case MaxWidthOption: return readNumber(option, request.maxWidthM);
    case MaxLengthOption: return readNumber(option, request.maxLengthM);
    case PepOption: return readNumber(option, request.pepWatts);
    case ResistorWattsOption: return readNumber(option, request.resistorWatts);
    default: break;
    }
    if (readOptimizeOption(request, option, problem) ||
        readPathOption(request.path, option, problem) ||
        readEngineOption(request.engine, &request.jobs, option, problem) ||
        readDeckOption(request.model, option, problem) ||
        readSiteOption(request.site, option, problem) ||
        readOutputOption({&request.format, &request.outputPath, &request.unit}, option, problem)) {
        return problem;
    }
    return notTaken(option);
}

// The first of optimize's options that a value of another makes idle: the goal's where the
// path sets it, an elevation without the axis goal, --over with one frequency.
Problem idleOptionProblem(const OptimizeRequest& request, OptionSet given) {
    if (request.path && (given & (bit(ElevationOption) | bit(GoalOption))) != 0) {
        return "optimize: " +
               optionName((given & bit(GoalOption)) != 0 ? GoalOption : ElevationOption) +
               " goes without --from and --to (the path's modes set the goal)";
    }
    if ((given & bit(ElevationOption)) != 0 && request.goal == OptimizeGoal::Peak) {
        return "optimize: --elevation needs --goal axis (the peak is sought at every "
               "elevation)";
    }
    if ((given & bit(OverOption)) != 0 && request.frequenciesMHz.size() < 2) {
        return "optimize: --over needs more than one frequency (it folds the gains "
               "at several into one)";
    }
    return std::nullopt;
}

Problem checkLine(OptimizeRequest& request, LineGiven& line) {
    if (Problem problem =
            siteLineChecks(PathEnds::AimAndModes, line, request.site, request.path)) {
        return problem;
    }
    std::vector<RangedInput> inputs = deckInputs(request.heightsM, request.model.wireDiameterMm);
    for (const Single frequency : request.frequenciesMHz) {
        inputs.push_back({&frequencyRange, frequency});
    }
    if (Problem problem = outsideRanges(inputs)) return problem;
    if (Problem problem = pathWithoutEnds(line)) return problem;
    if (Problem problem = optionsTogether(line)) return problem;
    if (Problem problem = idleOptionProblem(request, line.given)) return problem;
    const std::array<NamedOutput, 4> outputs{{
        {"--output", &request.outputPath},
        {"--deck", &request.deckFile},
        {"--plan", &request.planFile},
        {"--plot", &request.plotFile},
    }};
    if (Problem problem = outputsApart(line, outputs)) return problem;
    if (request.unit == DistanceUnit::Feet) {
        inMetres(request.maxWidthM);
        inMetres(request.maxLengthM);
        for (Single& height : request.heightsM) inMetres(height);
    }
    return std::nullopt;
}

// The checks of each command's line that has no more than the shared ones.
Problem checkLine(DesignRequest& request, LineGiven& line) {
    return siteDesignChecks(request, line);
}
Problem checkLine(PlanRequest& request, LineGiven& line) {
    return siteDesignChecks(request, line);
}
Problem checkLine(TerminationRequest&, LineGiven& line) { return plainChecks(line); }
Problem checkLine(PathCommandRequest&, LineGiven& line) { return plainChecks(line); }

}  // namespace

template <class Request>
ParsedArguments readCommandLine(const CommandEntry& form, const CollectedLine& line) {
    Request request;
    if constexpr (requires { request.format; }) request.format = form.defaultFormat;
    LineGiven given{form, 0};
    for (const GivenOption& option : line.options) {
        if (Problem problem = readOption(request, option)) return refuse(std::move(*problem));
        given.given |= bit(option.id);
    }
    if (line.end) return *line.end;
    if (Problem problem = checkLine(request, given)) return refuse(std::move(*problem));
    return {ParsedArguments::Action::Run, form.command, std::move(request), {}};
}

template ParsedArguments readCommandLine<DesignRequest>(const CommandEntry&, const CollectedLine&);
template ParsedArguments readCommandLine<TerminationRequest>(const CommandEntry&,
                                                             const CollectedLine&);
template ParsedArguments readCommandLine<SweepRequest>(const CommandEntry&, const CollectedLine&);
template ParsedArguments readCommandLine<NecRequest>(const CommandEntry&, const CollectedLine&);
template ParsedArguments readCommandLine<PlanRequest>(const CommandEntry&, const CollectedLine&);
template ParsedArguments readCommandLine<ModelRequest>(const CommandEntry&, const CollectedLine&);
template ParsedArguments readCommandLine<PatternRequest>(const CommandEntry&, const CollectedLine&);
template ParsedArguments readCommandLine<OptimizeRequest>(const CommandEntry&,
                                                          const CollectedLine&);
template ParsedArguments readCommandLine<PathCommandRequest>(const CommandEntry&,
                                                             const CollectedLine&);

}  // namespace rhombic
