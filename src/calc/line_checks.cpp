// Each check names the first problem it finds, headed by the command's name where the
// message is about the line as a whole.
#include "calc/line_checks.hpp"

#include <array>
#include <cstddef>

#include "calc/command_table.hpp"
#include "calc/option_line.hpp"
#include "calc/same_file.hpp"

namespace rhombic {
namespace {

// An option that changes nothing without others: `option` needs every one of `needs`, on
// each command that takes them all; `reason` says what it does with them.
struct OptionNeed {
    OptionId option;
    OptionSet needs;
    std::string_view reason;
};
// One option may have several entries, each tested alone: --series is checked against --buildable
// on a command that takes --buildable, and against --pep with --resistor-watts on a command that
// takes both of those. An entry whose needs the command does not take in full is passed over.
constexpr std::array<OptionNeed, 2> optionNeeds{{
    {SeriesOption, bit(BuildableOption), "it chooses the resistors of the buildable networks"},
    {SeriesOption, bit(PepOption) | bit(ResistorWattsOption),
     "it chooses the resistors of the termination they size"},
}};

// Options that say opposite things: at most one of each set may be given.
constexpr std::array<OptionSet, 1> exclusiveOptions{{
    bit(TerminatedOption) | bit(UnterminatedOption),
}};

std::string headed(const LineGiven& line, const std::string& problem) {
    return std::string(line.form.name) + ": " + problem;
}

// The order of the tests decides which message a line with several problems gets. Precondition:
// `path` holds a value when both ends are given, as it is read without a test.
std::optional<std::string> aimProblem(PathEnds ends, OptionSet given, SiteOptions& site,
                                      const std::optional<PathRequest>& path) {
    const bool endsGiven = (given & pathEnds) != 0;
    if (endsGiven || (given & bit(LongPathOption)) != 0) {
        // One end alone, or the long path without both ends, stops here. Past this block
        // `endsGiven` therefore means that both ends are there and differ.
        if ((given & pathEnds) != pathEnds) return "the path needs --from and --to";
        if (path->from == path->to) return "--from and --to are the same place";
    }
    // This must come before the --height test below: with MakeTheSite the ends themselves make the
    // site, so --height beside --from and --to is accepted.
    if (ends == PathEnds::MakeTheSite && endsGiven) site.given = true;
    const bool aimed = (given & bit(AxisBearingOption)) != 0;
    if (aimed && endsGiven) return "--axis-bearing or the bearing to --to, not both";
    // With AimAndModes neither this test nor the next applies: there the ends have a use without a
    // site.
    if (ends == PathEnds::AimOnTheSite && endsGiven && !site.given) {
        return "--from and --to aim the rhombus on the real site: they go with --site, "
               "--site-bearing or --margin";
    }
    if (ends == PathEnds::MakeTheSite && (given & bit(HeightOption)) != 0 && !site.given) {
        return "--height is the poles' on the real site: it goes with --site, --site-bearing, "
               "--margin or --to";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> siteAimProblem(PathEnds ends, const LineGiven& line,
                                          SiteOptions& site,
                                          const std::optional<PathRequest>& path) {
    const std::optional<std::string> problem = aimProblem(ends, line.given, site, path);
    if (problem) return headed(line, *problem);
    return std::nullopt;
}

std::optional<std::string> siteOrRectangle(LineGiven& line) {
    if ((line.given & bit(SiteOption)) == 0) return std::nullopt;
    if ((line.given & (siteOptions | bit(SiteBearingOption))) != 0) {
        return headed(line,
                      "--site or the rectangle (--max-width, --max-length, --site-bearing), "
                      "not both");
    }
    // This changes the caller's line, so missingOption finds the rectangle's options present only
    // when it is called after this function.
    line.given |= siteOptions;   // the outline is the site
    return std::nullopt;
}

std::optional<std::string> missingOption(const LineGiven& line) {
    for (const OptionId id : optionsIn(line.form.needed)) {   // in the order of longOptions
        if ((line.given & bit(id)) == 0) return headed(line, optionName(id) + " is missing");
    }
    return std::nullopt;
}

std::optional<std::string> optionsTogether(const LineGiven& line) {
    const OptionSet taken = line.form.needed | line.form.allowed | everyCommandsOptions;
    const OptionSet given = line.given;
    for (const OptionNeed& need : optionNeeds) {
        // Two reasons to pass over an entry: the option was not given, or this command does not
        // take everything the entry needs, in which case the message would ask for an option that
        // the command refuses.
        if ((given & bit(need.option)) == 0 || (taken & need.needs) != need.needs) continue;
        if ((given & need.needs) != need.needs) {
            return headed(line, optionName(need.option) + " needs " +
                                    optionNames(optionsIn(need.needs), " and ") + " (" +
                                    std::string(need.reason) + ")");
        }
    }
    for (const OptionSet exclusive : exclusiveOptions) {
        // The intersection keeps what the line gave of this set: one option left is a plain
        // choice, two or more are a contradiction, and the message names them all.
        const std::vector<OptionId> both = optionsIn(given & exclusive);
        if (both.size() > 1) {
            return headed(line, optionNames(both, " and ") + " exclude each other");
        }
    }
    return std::nullopt;
}

std::optional<std::string> pathWithoutEnds(const LineGiven& line) {
    // --format is masked out whatever the sets hold, so a line that gives it and nothing of the
    // path is not asked for --from and --to.
    const OptionSet pathGiven =
        line.given & (pathEnds | pathOptions | bit(ModesOption)) & ~bit(FormatOption);
    if (pathGiven != 0 && (line.given & pathEnds) != pathEnds) {
        return headed(line, "the path needs --from and --to");
    }
    return std::nullopt;
}

std::vector<RangedInput> deckInputs(std::span<const Single> heightsM,
                                    std::optional<Single> wireDiameterMm) {
    std::vector<RangedInput> inputs;
    // The pair keeps the address of the range, not a copy, so a range put here must outlive the
    // list.
    for (const Single height : heightsM) inputs.push_back({&heightRange, height});
    if (wireDiameterMm) inputs.push_back({&wireDiameterRange, *wireDiameterMm});
    return inputs;
}

std::optional<std::string> outsideRanges(const std::vector<RangedInput>& inputs,
                                         std::span<const Single> bandMHz) {
    // Inputs are tested in list order and the search stops at the first problem; an empty band
    // leaves the second loop nothing to do.
    for (const auto& [range, value] : inputs) {
        if (std::optional<std::string> problem = outsideRange(*range, value)) return problem;
    }
    for (const Single frequency : bandMHz) {
        if (std::optional<std::string> problem =
                outsideRange(frequencyRange, frequency, "--frequencies")) {
            return problem;
        }
    }
    return std::nullopt;
}

std::optional<std::string> outputsApart(const LineGiven& line,
                                        std::span<const NamedOutput> outputs) {
    // `second` starts after `first`, so no output meets itself and each pair is compared once:
    // three outputs give 0-1, 0-2 and 1-2.
    for (std::size_t first = 0; first < outputs.size(); ++first) {
        for (std::size_t second = first + 1; second < outputs.size(); ++second) {
            const std::string& a = *outputs[first].second;
            const std::string& b = *outputs[second].second;
            // An empty path is an output not asked for. Without these tests two such outputs could
            // be taken for one file.
            if (!a.empty() && !b.empty() && namesOneFile(a, b)) {
                return headed(line, std::string(outputs[first].first) + " " + quoted(a) +
                                        " and " + std::string(outputs[second].first) + " " +
                                        quoted(b) + " name one file");
            }
        }
    }
    return std::nullopt;
}

}  // namespace rhombic
