// The command line: which options each command takes, which it needs, how a name on the line
// finds its option, and the message for each way a line can be wrong. getopt.h gives the
// table's row type; the reading is the program's own, so that it is the same everywhere.
#include "calc/arguments.hpp"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/escaped_text.hpp"
#include "calc/option_value.hpp"
#include "calc/same_file.hpp"
#include "calc/path_command.hpp"
#include "export/grounds.hpp"
#include "export/model_ranges.hpp"
#include "export/real_text.hpp"

namespace rhombic {
namespace {

enum OptionId : int {   // getopt_long's values for the long options, past every character
    FrequencyOption = 256,
    MaxWidthOption,
    MaxLengthOption,
    PepOption,
    ResistorWattsOption,
    FromOption,
    ToOption,
    StepOption,
    HeightOption,
    WireDiameterOption,
    GroundOption,
    FormatOption,
    TerminatedOption,
    UnterminatedOption,
    BuildableOption,
    SeriesOption,
    SideOption,
    LegAngleOption,
    FrequenciesOption,
    JobsOption,
    ElevationOption,
    EngineOption,
    CheckOption,
    ConvergenceOption,
    PlotOption,
    FeetOption,
    OutputOption,
    GoalOption,
    OverOption,
    DeckOption,
    PlanOption,
    MemoryBudgetOption,
    EngineTimeoutOption,
    LongPathOption,
    LayerHeightsOption,
    MinElevationOption,
    SiteOption,
    SiteBearingOption,
    AxisBearingOption,
    BearingToleranceOption,
    MarginOption,
    OriginOption,
    StakeoutOption,
    StakeoutFormatOption,
    ModesOption,
    HelpOption,
    VersionOption,
};

// A set of options as bits: more than 32 options, so 64 bits.
using OptionSet = std::uint64_t;

constexpr OptionSet bit(OptionId id) { return OptionSet{1} << (id - FrequencyOption); }

constexpr std::array<option, 48> longOptions{{
    {"frequency", required_argument, nullptr, FrequencyOption},
    {"max-width", required_argument, nullptr, MaxWidthOption},
    {"max-length", required_argument, nullptr, MaxLengthOption},
    {"pep", required_argument, nullptr, PepOption},
    {"resistor-watts", required_argument, nullptr, ResistorWattsOption},
    {"from", required_argument, nullptr, FromOption},
    {"to", required_argument, nullptr, ToOption},
    {"step", required_argument, nullptr, StepOption},
    {"height", required_argument, nullptr, HeightOption},
    {"wire-diameter", required_argument, nullptr, WireDiameterOption},
    {"ground", required_argument, nullptr, GroundOption},
    {"format", required_argument, nullptr, FormatOption},
    {"terminated", no_argument, nullptr, TerminatedOption},
    {"unterminated", no_argument, nullptr, UnterminatedOption},
    {"buildable", no_argument, nullptr, BuildableOption},
    {"series", required_argument, nullptr, SeriesOption},
    {"side", required_argument, nullptr, SideOption},
    {"leg-angle", required_argument, nullptr, LegAngleOption},
    {"frequencies", required_argument, nullptr, FrequenciesOption},
    {"jobs", required_argument, nullptr, JobsOption},
    {"elevation", required_argument, nullptr, ElevationOption},
    {"engine", required_argument, nullptr, EngineOption},
    {"check", no_argument, nullptr, CheckOption},
    {"convergence", no_argument, nullptr, ConvergenceOption},
    {"plot", required_argument, nullptr, PlotOption},
    {"feet", no_argument, nullptr, FeetOption},
    {"output", required_argument, nullptr, OutputOption},
    {"goal", required_argument, nullptr, GoalOption},
    {"over", required_argument, nullptr, OverOption},
    {"deck", required_argument, nullptr, DeckOption},
    {"plan", required_argument, nullptr, PlanOption},
    {"memory-budget", required_argument, nullptr, MemoryBudgetOption},
    {"engine-timeout", required_argument, nullptr, EngineTimeoutOption},
    {"long-path", no_argument, nullptr, LongPathOption},
    {"layer-heights", required_argument, nullptr, LayerHeightsOption},
    {"min-elevation", required_argument, nullptr, MinElevationOption},
    {"site", required_argument, nullptr, SiteOption},
    {"site-bearing", required_argument, nullptr, SiteBearingOption},
    {"axis-bearing", required_argument, nullptr, AxisBearingOption},
    {"bearing-tolerance", required_argument, nullptr, BearingToleranceOption},
    {"margin", required_argument, nullptr, MarginOption},
    {"origin", required_argument, nullptr, OriginOption},
    {"stakeout", required_argument, nullptr, StakeoutOption},
    {"stakeout-format", required_argument, nullptr, StakeoutFormatOption},
    {"modes", required_argument, nullptr, ModesOption},
    {"help", no_argument, nullptr, HelpOption},
    {"version", no_argument, nullptr, VersionOption},
    {nullptr, 0, nullptr, 0},
}};

std::string optionName(int id) {
    for (const option& entry : longOptions) {
        if (entry.val == id && entry.name != nullptr) return std::string("--") + entry.name;
    }
    return "?";
}

constexpr OptionSet siteOptions = bit(MaxWidthOption) | bit(MaxLengthOption);
constexpr OptionSet designOptions = bit(FrequencyOption) | siteOptions;
// The real site's options; --site stands in for --max-width and --max-length.
constexpr OptionSet realSiteOptions = bit(SiteOption) | bit(SiteBearingOption) |
                                     bit(AxisBearingOption) | bit(BearingToleranceOption) |
                                     bit(MarginOption) | bit(OriginOption) |
                                     bit(StakeoutOption) | bit(StakeoutFormatOption);
constexpr OptionSet modelOptions = bit(HeightOption) | bit(WireDiameterOption) |
                                  bit(GroundOption) | bit(TerminatedOption) |
                                  bit(UnterminatedOption);

constexpr OptionSet givenRhombusOptions = bit(SideOption) | bit(LegAngleOption);
constexpr OptionSet engineOptions = modelOptions | siteOptions | givenRhombusOptions |
                                   bit(EngineOption) | bit(FormatOption) | bit(FeetOption) |
                                   bit(MemoryBudgetOption) | bit(EngineTimeoutOption);

struct CommandForm {
    Command command;
    std::string_view name;
    OptionSet needed;    // each must be given
    OptionSet allowed;   // the needed ones and these may be given
    OutputFormat defaultFormat;
};

constexpr OptionSet pathOptions = bit(LongPathOption) | bit(LayerHeightsOption) |
                                 bit(MinElevationOption) | bit(FormatOption);

constexpr OptionSet optimizeOptions =
    modelOptions | bit(FormatOption) | bit(PepOption) | bit(ResistorWattsOption) |
    bit(GoalOption) | bit(ElevationOption) | bit(OverOption) | bit(JobsOption) |
    bit(DeckOption) | bit(PlanOption) | bit(PlotOption) | bit(EngineOption) |
    bit(MemoryBudgetOption) | bit(EngineTimeoutOption) | bit(FromOption) | bit(ToOption) |
    pathOptions | bit(ModesOption) | bit(FeetOption);

constexpr std::array<std::pair<OptionId, PathOption>, 5> pathOptionIds{{
    {FromOption, PathOption::From},
    {ToOption, PathOption::To},
    {LongPathOption, PathOption::LongPath},
    {LayerHeightsOption, PathOption::LayerHeights},
    {MinElevationOption, PathOption::MinElevation},
}};

// The path's ends and way round: on a command with the real site, the bearing to aim at.
constexpr OptionSet pathEnds = bit(FromOption) | bit(ToOption);
constexpr OptionSet siteAimOptions = realSiteOptions | pathEnds | bit(LongPathOption);

constexpr std::array<CommandForm, 9> commands{{
    {Command::Design, "design", designOptions,
     bit(FormatOption) | bit(FeetOption) | siteAimOptions | bit(HeightOption), OutputFormat::Text},
    {Command::Termination, "termination", bit(PepOption) | bit(ResistorWattsOption),
     bit(FormatOption) | bit(BuildableOption) | bit(SeriesOption), OutputFormat::Text},
    {Command::Sweep, "sweep", bit(FromOption) | bit(ToOption) | bit(StepOption) | siteOptions,
     bit(FormatOption) | bit(FeetOption), OutputFormat::Csv},
    {Command::Nec, "nec", designOptions, modelOptions | bit(FeetOption) | siteAimOptions,
     OutputFormat::Text},
    {Command::Plan, "plan", designOptions, bit(FeetOption) | siteAimOptions | bit(HeightOption),
     OutputFormat::Text},
    // a site or a given rhombus: parseOptions checks which
    {Command::Model, "model", bit(FrequencyOption),
     engineOptions | bit(FrequenciesOption) | bit(JobsOption) | bit(ElevationOption) |
         bit(CheckOption) | bit(ConvergenceOption) | bit(PepOption) | bit(ResistorWattsOption) |
         bit(SeriesOption) | siteAimOptions | pathOptions,
     OutputFormat::Text},
    {Command::Pattern, "pattern", bit(FrequencyOption),
     engineOptions | bit(PlotOption) | siteAimOptions, OutputFormat::Csv},
    {Command::Optimize, "optimize", designOptions, optimizeOptions | siteAimOptions,
     OutputFormat::Text},
    {Command::Path, "path", bit(FromOption) | bit(ToOption), pathOptions, OutputFormat::Text},
}};

constexpr OptionSet numberOptions = bit(FrequencyOption) | bit(MaxWidthOption) |
                                   bit(MaxLengthOption) | bit(PepOption) |
                                   bit(ResistorWattsOption) | bit(FromOption) | bit(ToOption) |
                                   bit(StepOption) | bit(HeightOption) | bit(WireDiameterOption) |
                                   bit(SideOption) | bit(LegAngleOption);

// Sets the field of `request` that the number option `id` gives.
void setNumber(Request& request, int id, Single value) {
    switch (id) {
    case FrequencyOption: request.frequencyMHz = value; break;
    case MaxWidthOption: request.maxWidthM = value; break;
    case MaxLengthOption: request.maxLengthM = value; break;
    case PepOption: request.pepWatts = value; break;
    case ResistorWattsOption: request.resistorWatts = value; break;
    case FromOption: request.fromMHz = value; break;
    case ToOption: request.toMHz = value; break;
    case StepOption: request.stepMHz = value; break;
    case HeightOption: request.model.heightM = value; break;
    case WireDiameterOption: request.model.wireDiameterMm = value; break;
    case SideOption: request.sideM = value; break;
    case LegAngleOption: request.legAngleDeg = value; break;
    default: assert(false);   // only the options of numberOptions
    }
}

std::string_view problemText(ValueProblem problem) {
    switch (problem) {
    case ValueProblem::NotDecimal: return "is not a decimal number";
    case ValueProblem::TooManyDigits: return "has more than 18 digits";
    case ValueProblem::NotPositive: return "is not greater than 0";
    case ValueProblem::StoresAsZero: return "is too small: it stores as 0";
    case ValueProblem::TooLarge: return "is too large to store";
    case ValueProblem::None: break;
    }
    return {};
}

std::optional<OutputFormat> formatNamed(std::string_view name) {
    if (name == "text") return OutputFormat::Text;
    if (name == "json") return OutputFormat::Json;
    if (name == "csv") return OutputFormat::Csv;
    return std::nullopt;
}

ParsedArguments refuse(std::string message) {
    return {ParsedArguments::Action::Refuse, Request{}, std::move(message)};
}

// The text between single quotes, each byte that would not show as a character as \x and two
// hex digits, so that the message stays one line: "14\n2" -> '14\x0a2'.
std::string quoted(std::string_view text) { return "'" + escapedText(text) + "'"; }
// For a std::string, which std::quoted would take otherwise where <iomanip> is seen.
std::string quoted(const std::string& text) { return quoted(std::string_view(text)); }

// Every option of longOptions.
constexpr OptionSet allOptions = [] {
    OptionSet all = 0;
    for (const option& entry : longOptions) {
        if (entry.name != nullptr) all |= bit(static_cast<OptionId>(entry.val));
    }
    return all;
}();

// The options every command takes beside its own: every command writes its output to a file
// when asked, and shows the help or the version.
constexpr OptionSet everyCommandsOptions =
    bit(OutputOption) | bit(HelpOption) | bit(VersionOption);

// The options of `command` that take a list and may be given again: what each giving says
// is added to the list ("--frequencies 7.1 --frequencies 14.2" is "--frequencies 7.1,14.2").
// Every other option is given once.
constexpr OptionSet listOptions(Command command) {
    switch (command) {
    case Command::Model: return bit(FrequenciesOption) | bit(ElevationOption);
    case Command::Optimize: return bit(FrequencyOption) | bit(HeightOption);
    default: return 0;
    }
}

const option& longOption(OptionId id) {
    const auto entry = std::find_if(longOptions.begin(), longOptions.end(),
                                    [id](const option& row) { return row.val == id; });
    assert(entry != longOptions.end());   // every id has its row
    return *entry;
}

std::string_view nameOf(OptionId id) { return longOption(id).name; }

// "--feet, --format or --frequency"; `last` joins the last two.
std::string optionNames(const std::vector<OptionId>& ids, std::string_view last) {
    std::string names;
    for (std::size_t at = 0; at < ids.size(); ++at) {
        if (at > 0) names += at + 1 == ids.size() ? std::string(last) : std::string(", ");
        names += optionName(ids[at]);
    }
    return names;
}

std::vector<OptionId> optionsIn(OptionSet set) {
    std::vector<OptionId> ids;
    for (const option& entry : longOptions) {
        if (entry.name != nullptr && (set & bit(static_cast<OptionId>(entry.val))) != 0) {
            ids.push_back(static_cast<OptionId>(entry.val));
        }
    }
    return ids;
}

// What a name on the line (without its "--") stands for among some options.
struct OptionMatch {
    std::optional<OptionId> option;   // the option it names
    std::vector<OptionId> begun;      // else the options whose names it begins
};

// The option that `name` stands for among `among`: the one so named; else the one whose
// name it begins; else, of several it begins, the one with the shortest name when each of
// the others begins with that name, or with that name less a final "y": "eng" is --engine
// beside --engine-timeout, "freq" --frequency beside --frequencies, "f" none of --feet,
// --format and --frequency.
OptionMatch matchOption(std::string_view name, OptionSet among) {
    OptionMatch match;
    if (name.empty()) return match;
    for (const OptionId id : optionsIn(among)) {
        if (nameOf(id) == name) return {id, {}};
        if (nameOf(id).substr(0, name.size()) == name) match.begun.push_back(id);
    }
    if (match.begun.empty()) return match;
    const OptionId shortest = *std::min_element(
        match.begun.begin(), match.begun.end(),
        [](OptionId a, OptionId b) { return nameOf(a).size() < nameOf(b).size(); });
    std::string_view stem = nameOf(shortest);
    if (stem.size() > 1 && stem.back() == 'y') stem.remove_suffix(1);
    const bool stemOfAll = std::all_of(match.begun.begin(), match.begun.end(), [&](OptionId id) {
        return id == shortest || (nameOf(id).size() > nameOf(shortest).size() &&
                                  nameOf(id).substr(0, stem.size()) == stem);
    });
    if (stemOfAll) match.option = shortest;
    return match;
}

// One option as the line gives it, in its place among the others.
struct GivenOption {
    OptionId id;
    std::string value;   // empty for the options that take none; a list's items joined
};

// What --help (`id` HelpOption) or --version asks for.
ParsedArguments shown(OptionId id) {
    return {id == HelpOption ? ParsedArguments::Action::Help : ParsedArguments::Action::Version,
            Request{}, {}};
}

// The options of a line in their order, up to what ends the reading: a problem with the
// line's form, --help or --version; none when the whole line was read.
struct CollectedLine {
    std::vector<GivenOption> options;
    std::optional<ParsedArguments> end;
};

// The message for `word`, a long option whose `name` stands for no option of `command`.
std::string unmatchedOption(std::string_view word, std::string_view name,
                            const OptionMatch& match, const std::string& command) {
    const std::string typed = quoted(word.substr(0, word.find('=')));
    if (!match.begun.empty()) {
        std::vector<OptionId> begun = match.begun;
        std::sort(begun.begin(), begun.end(),
                  [](OptionId a, OptionId b) { return nameOf(a) < nameOf(b); });
        return "ambiguous option " + typed + ": " + optionNames(begun, " or ");
    }
    if (const std::optional<OptionId> other = matchOption(name, allOptions).option) {
        return optionName(*other) + " is not an option of " + command;
    }
    return "unknown option " + typed;
}

// Reads the options after the command; `words` starts with the command's name. A long option
// may be given by a beginning of its name (matchOption), its value after "=" or as the next
// word; "--" ends the options. An option the command does not take, or one given twice that
// takes no list, ends the reading as a problem; so do --help and --version, which stand alone.
CollectedLine collectOptions(const CommandForm& form, const std::vector<std::string>& words) {
    const std::string command(form.name);
    const OptionSet among = form.needed | form.allowed | everyCommandsOptions;
    CollectedLine line;
    const auto endWith = [&line, &command](std::string message) {
        line.end = refuse(command + ": " + message);
        return line;
    };
    bool optionsEnded = false;
    for (std::size_t at = 1; at < words.size(); ++at) {
        const std::string_view word = words[at];
        if (word == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            return endWith("unexpected argument " + quoted(word));
        }
        if (word[1] != '-') return endWith("unknown option " + quoted(word.substr(0, 2)));  // "-x"
        const std::size_t equals = word.find('=');
        const std::string_view name = word.substr(2, equals == word.npos ? word.npos : equals - 2);
        const OptionMatch match = matchOption(name, among);
        if (!match.option) return endWith(unmatchedOption(word, name, match, command));
        const OptionId id = *match.option;
        std::string value;
        if (longOption(id).has_arg == no_argument) {
            if (equals != word.npos) return endWith(optionName(id) + " takes no value");
        } else if (equals != word.npos) {
            value = word.substr(equals + 1);
        } else if (at + 1 < words.size()) {
            value = words[++at];
        } else {
            return endWith(optionName(id) + " needs a value");
        }
        if (id == HelpOption || id == VersionOption) {
            if (words.size() > 2) return endWith(optionName(id) + " takes no other arguments");
            line.end = shown(id);
            return line;
        }
        const auto earlier =
            std::find_if(line.options.begin(), line.options.end(),
                         [id](const GivenOption& given) { return given.id == id; });
        if (earlier == line.options.end()) {
            line.options.push_back({id, std::move(value)});
        } else if ((listOptions(form.command) & bit(id)) != 0) {
            earlier->value += "," + value;
        } else {
            return endWith(optionName(id) + " is given more than once");
        }
    }
    return line;
}

// The amateur bands a frequency list may name, each at a frequency of its own.
struct BandFrequency {
    std::string_view name;
    std::string_view megahertz;
};
constexpr std::array<BandFrequency, 10> bands{{
    {"160m", "1.85"}, {"80m", "3.6"}, {"40m", "7.1"}, {"30m", "10.1"}, {"20m", "14.2"},
    {"17m", "18.1"}, {"15m", "21.2"}, {"12m", "24.9"}, {"10m", "28.5"}, {"6m", "50.5"},
}};
// "hf": the bands from 80 m to 10 m.
constexpr std::array<std::string_view, 8> hfBands{"80m", "40m", "30m", "20m",
                                                  "17m", "15m", "12m", "10m"};

// The items of a comma-separated list: "7.1,14.2" -> {"7.1", "14.2"}; "" -> {""}.
std::vector<std::string_view> listItems(std::string_view list) {
    std::vector<std::string_view> items;
    for (;;) {
        const std::size_t comma = list.find(',');
        items.push_back(list.substr(0, comma));
        if (comma == std::string_view::npos) return items;
        list.remove_prefix(comma + 1);
    }
}

// Each item read as a value, with the message for the first that is none.
std::optional<std::string> readList(std::string_view optionText, std::string_view list,
                                    std::vector<Single>& values) {
    for (const std::string_view item : listItems(list)) {
        const OptionValue read = readOptionValue(item);
        if (read.problem != ValueProblem::None) {
            return std::string(optionText) + ": " + quoted(item) + " " +
                   std::string(problemText(read.problem));
        }
        values.push_back(read.value);
    }
    return std::nullopt;
}

// A frequency list: values and band names ("20m", "hf") in any mix, in the order given.
std::optional<std::string> readFrequencies(std::string_view list, std::vector<Single>& values,
                                           std::string_view optionText = "--frequencies") {
    for (const std::string_view item : listItems(list)) {
        std::vector<std::string_view> texts{item};
        if (item == "hf") texts.assign(hfBands.begin(), hfBands.end());
        for (std::string_view& text : texts) {
            for (const BandFrequency& band : bands) {
                if (band.name == text) text = band.megahertz;
            }
            if (std::optional<std::string> problem = readList(optionText, text, values)) {
                return problem;
            }
        }
    }
    return std::nullopt;
}

// --elevation's list into `elevationsDeg`: the message for the first item that is no value,
// or for the list when one reaches 90 degrees.
std::optional<std::string> readElevations(std::string_view value,
                                          std::vector<Single>& elevationsDeg) {
    elevationsDeg.clear();
    std::optional<std::string> problem = readList("--elevation", value, elevationsDeg);
    for (const Single elevation : elevationsDeg) {
        if (!problem && elevation >= 90) {
            problem = "--elevation: " + quoted(value) + " reaches the zenith";
        }
    }
    return problem;
}

// --jobs: a whole number from 1 to 1000 into `jobs`; else the message, `jobs` untouched.
std::optional<std::string> readJobs(std::string_view value, int& jobs) {
    const OptionValue read = readOptionValue(value);
    if (read.problem != ValueProblem::None || read.value > 1000 ||
        read.value != static_cast<Single>(static_cast<int>(read.value))) {
        return "--jobs: " + quoted(value) + " is not a whole number from 1 to 1000";
    }
    jobs = static_cast<int>(read.value);
    return std::nullopt;
}

// --memory-budget MB: a whole number of megabytes from 1 to 10^7 into `bytes`;
// --engine-timeout SECONDS: from 0.1 to 10^6 seconds, to the millisecond, into `ms`.
std::optional<std::string> readMemoryBudget(std::string_view value, std::uint64_t& bytes) {
    const OptionValue read = readOptionValue(value);
    if (read.problem != ValueProblem::None || read.value > 1e7f ||
        read.value != static_cast<Single>(static_cast<int>(read.value))) {
        return "--memory-budget: " + quoted(value) + " is not a whole number of megabytes from 1 to 10000000";
    }
    bytes = static_cast<std::uint64_t>(read.value) * 1024 * 1024;
    return std::nullopt;
}
std::optional<std::string> readEngineTimeout(std::string_view value, std::int64_t& ms) {
    const OptionValue read = readOptionValue(value);
    if (read.problem != ValueProblem::None || read.value < 0.1f || read.value > 1e6f) {
        return "--engine-timeout: " + quoted(value) + " is not a number of seconds from 0.1 to 1000000";
    }
    ms = static_cast<std::int64_t>(static_cast<double>(read.value) * 1000 + 0.5);
    return std::nullopt;
}

// --plot: "azimuth" or "elevation" into `plot`; else the message, `plot` untouched.
std::optional<std::string> readPlot(std::string_view value, PatternPlot& plot) {
    if (value == "azimuth") {
        plot = PatternPlot::Azimuth;
    } else if (value == "elevation") {
        plot = PatternPlot::Elevation;
    } else {
        return "--plot: " + quoted(value) + " is not azimuth or elevation";
    }
    return std::nullopt;
}

// The options of the model commands alone: sets what `option` gives in `request` and says
// whether it was one of them; `problem` the message when its value is none it can take.
bool applyModelOption(Request& request, const GivenOption& option,
                      std::optional<std::string>& problem) {
    const std::string_view value = option.value;
    if (option.id == FrequenciesOption) {
        request.frequencies.clear();
        problem = readFrequencies(value, request.frequencies);
        return true;
    }
    if (option.id == ElevationOption) {
        problem = readElevations(value, request.elevationsDeg);
        return true;
    }
    if (option.id == JobsOption) {
        problem = readJobs(value, request.jobs);
        return true;
    }
    if (option.id == EngineOption) {
        if (value.empty()) problem = "--engine: the program name is empty";
        request.enginePath = value;
        return true;
    }
    if (option.id == MemoryBudgetOption) {
        problem = readMemoryBudget(value, request.memoryBudgetBytes);
        return true;
    }
    if (option.id == EngineTimeoutOption) {
        problem = readEngineTimeout(value, request.engineTimeoutMs);
        return true;
    }
    if (option.id == CheckOption) {
        request.check = true;
        return true;
    }
    if (option.id == ConvergenceOption) {
        request.convergence = true;
        return true;
    }
    if (option.id == FeetOption) {
        request.unit = DistanceUnit::Feet;
        return true;
    }
    if (option.id == PlotOption) {
        problem = readPlot(value, request.plot);
        return true;
    }
    return false;
}

// A value of the program's decimal syntax that may also be 0 or below: "-12.5", "0".
std::optional<Single> readSignedValue(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view magnitude = negative || (!text.empty() && text.front() == '+')
                                           ? text.substr(1)
                                           : text;
    if (!magnitude.empty() && (magnitude.front() == '-' || magnitude.front() == '+')) {
        return std::nullopt;
    }
    const OptionValue read = readOptionValue(magnitude);
    if (read.problem == ValueProblem::None) return negative ? -read.value : read.value;
    // 0 in any form: the digits with no other digit than 0
    if (read.problem == ValueProblem::NotPositive &&
        magnitude.find_first_not_of("0.") == std::string_view::npos &&
        magnitude.find('0') != std::string_view::npos) {
        return Single{0};
    }
    return std::nullopt;
}

// A degree or a metre of the site's options into `value`: from `lowest` to `highest`.
std::optional<std::string> readSiteValue(int id, std::string_view text, double lowest,
                                         double highest, Single& value) {
    const std::optional<Single> read = readSignedValue(text);
    if (!read || static_cast<double>(*read) < lowest || static_cast<double>(*read) > highest) {
        return optionName(id) + ": " + quoted(text) + " is not a number from " +
               shortestText(static_cast<Single>(lowest)) + " to " +
               shortestText(static_cast<Single>(highest));
    }
    value = *read;
    return std::nullopt;
}

// --origin "LAT,LON" in decimal degrees; the message when it is not.
std::optional<std::string> readOrigin(std::string_view text,
                                      std::optional<std::pair<double, double>>& origin) {
    const std::vector<std::string_view> items = listItems(text);
    double degrees[2] = {0, 0};
    bool read = items.size() == 2;
    for (std::size_t at = 0; read && at < 2; ++at) {
        const std::string_view item = items[at];
        const char* end = item.data() + item.size();
        const auto [stop, error] = std::from_chars(item.data(), end, degrees[at]);
        read = !item.empty() && error == std::errc{} && stop == end;
    }
    if (!read || !(std::fabs(degrees[0]) <= 90) || !(std::fabs(degrees[1]) <= 180)) {
        return "--origin: " + quoted(text) + " is not LAT,LON in decimal degrees";
    }
    origin = std::pair{degrees[0], degrees[1]};
    return std::nullopt;
}

// The real site's options: sets what `option` gives in `request` and says whether it was
// one of them; `problem` the message when its value is none it can take.
bool applySiteOption(Request& request, const GivenOption& option,
                     std::optional<std::string>& problem) {
    SiteOptions& site = request.site;
    const std::string_view value = option.value;
    Single read = 0;
    switch (option.id) {
    case SiteOption:
        if (value.empty()) problem = "--site: the file name is empty";
        site.file = value;
        break;
    case SiteBearingOption:
        problem = readSiteValue(option.id, value, -360, 360, read);
        site.siteBearingDeg = read;
        break;
    case AxisBearingOption:
        problem = readSiteValue(option.id, value, -360, 360, read);
        site.axisBearingDeg = read;
        break;
    case BearingToleranceOption:
        problem = readSiteValue(option.id, value, 0, 90, site.toleranceDeg);
        break;
    case MarginOption: problem = readSiteValue(option.id, value, 0, 10000, site.marginM); break;
    case OriginOption: problem = readOrigin(value, site.originLatLonDeg); break;
    case StakeoutOption:
        if (value.empty()) problem = "--stakeout: the file name is empty";
        site.stakeoutPath = value;
        break;
    case StakeoutFormatOption:
        if (value != "csv" && value != "gpx" && value != "kml" && value != "geojson") {
            problem = "--stakeout-format: " + quoted(value) + " is not csv, gpx, kml or geojson";
        }
        site.stakeoutFormat = value;
        break;
    default: return false;
    }
    site.given = true;
    return true;
}

// The options of optimize that differ from the model commands' or are its own: sets what
// `option` gives in `request` and says whether it was one of them; `problem` the message
// when its value is none it can take.
bool applyOptimizeOption(Request& request, const GivenOption& option,
                         std::optional<std::string>& problem) {
    OptimizeArguments& optimize = request.optimize;
    const std::string_view value = option.value;
    switch (option.id) {
    case FrequencyOption:   // a list, as --frequencies is for model
        optimize.frequenciesMHz.clear();
        problem = readFrequencies(value, optimize.frequenciesMHz, "--frequency");
        if (!problem) request.frequencyMHz = optimize.frequenciesMHz.front();
        return true;
    case HeightOption:
        optimize.heightsM.clear();
        problem = readList("--height", value, optimize.heightsM);
        return true;
    case ElevationOption: {   // one elevation, the goal's
        const OptionValue read = readOptionValue(value);
        if (read.problem != ValueProblem::None) {
            problem = "--elevation: " + quoted(value) + " " +
                      std::string(problemText(read.problem));
        } else if (read.value >= 90) {
            problem = "--elevation: " + quoted(value) + " reaches the zenith";
        } else {
            optimize.elevationDeg = read.value;
        }
        return true;
    }
    case GoalOption:
        if (value == "axis" || value == "peak") {
            optimize.goal = value == "axis" ? OptimizeGoal::Axis : OptimizeGoal::Peak;
        } else {
            problem = "--goal: " + quoted(value) + " is not axis or peak";
        }
        return true;
    case OverOption:
        if (value == "worst" || value == "mean") {
            optimize.over = value == "worst" ? GoalFold::Worst : GoalFold::Mean;
        } else {
            problem = "--over: " + quoted(value) + " is not worst or mean";
        }
        return true;
    case ModesOption: {   // how many of the path's lowest modes the goal takes
        const OptionValue read = readOptionValue(value);
        if (read.problem != ValueProblem::None || read.value > 20 ||
            read.value != static_cast<Single>(static_cast<int>(read.value))) {
            problem = "--modes: " + quoted(value) + " is not a whole number from 1 to 20";
        } else {
            optimize.modes = static_cast<int>(read.value);
        }
        return true;
    }
    case DeckOption: optimize.deckFile = value; return true;
    case PlanOption: optimize.planFile = value; return true;
    case PlotOption: optimize.plotFile = value; return true;
    default: return false;
    }
}

// Sets what `option` gives in `request`; the message when its value is none it can take.
std::optional<std::string> applyOption(Request& request, const GivenOption& option) {
    const std::string_view value = option.value;
    std::optional<std::string> problem;
    // path_command.cpp reads path's options, which every command but sweep may take (on
    // sweep, --from and --to are its frequencies)
    if (request.command != Command::Sweep) {
        for (const auto& [id, pathOption] : pathOptionIds) {
            if (option.id != id) continue;
            const std::optional<std::string> reason = readPathOption(request.path, pathOption, value);
            if (!reason) return std::nullopt;
            return "path: " + optionName(id) + ": " + quoted(value) + " " + *reason;
        }
    }
    if (request.command == Command::Optimize && applyOptimizeOption(request, option, problem)) {
        if (problem) problem = "optimize: " + *problem;
        return problem;
    }
    if (applyModelOption(request, option, problem)) return problem;
    if (applySiteOption(request, option, problem)) return problem;
    if ((bit(option.id) & numberOptions) != 0) {
        const OptionValue read = readOptionValue(value);
        if (read.problem != ValueProblem::None) {
            return optionName(option.id) + ": " + quoted(value) + " " +
                   std::string(problemText(read.problem));
        }
        setNumber(request, option.id, read.value);
    } else if (option.id == FormatOption) {
        const std::optional<OutputFormat> format = formatNamed(value);
        if (!format) return "--format: " + quoted(value) + " is not text, json or csv";
        request.format = *format;
    } else if (option.id == GroundOption) {
        const std::optional<Ground> ground = groundNamed(value);
        if (!ground) {
            return "--ground: " + quoted(value) + " is not average, poor, good, free or perfect";
        }
        request.model.ground = *ground;
    } else if (option.id == SeriesOption) {
        if (value == "e12" || value == "E12") {
            request.series = ResistorSeries::E12;
        } else if (value == "e24" || value == "E24") {
            request.series = ResistorSeries::E24;
        } else {
            return "--series: " + quoted(value) + " is not e12 or e24";
        }
    } else if (option.id == BuildableOption) {
        request.buildable = true;
    } else if (option.id == OutputOption) {
        if (value.empty()) return "--output: the file name is empty";
        request.outputPath = value;
    } else {   // --terminated, --unterminated: the last one counts
        request.model.terminated = option.id == TerminatedOption;
    }
    return std::nullopt;
}

// An option that changes nothing without others: `option` needs every one of `needs`, on
// each command that takes them all; `reason` says what it does with them.
struct OptionNeed {
    OptionId option;
    OptionSet needs;
    std::string_view reason;
};
constexpr std::array<OptionNeed, 2> optionNeeds{{
    {SeriesOption, bit(BuildableOption), "it chooses the resistors of the buildable networks"},
    {SeriesOption, bit(PepOption) | bit(ResistorWattsOption),
     "it chooses the resistors of the termination they size"},
}};

// Options that say opposite things: at most one of each set may be given.
constexpr std::array<OptionSet, 1> exclusiveOptions{{
    bit(TerminatedOption) | bit(UnterminatedOption),
}};

// The first problem with the options `given` together: an option given without one it
// needs, or two that exclude each other.
std::optional<std::string> optionsTogether(const CommandForm& form, OptionSet given) {
    const OptionSet taken = form.needed | form.allowed | everyCommandsOptions;
    for (const OptionNeed& need : optionNeeds) {
        if ((given & bit(need.option)) == 0 || (taken & need.needs) != need.needs) continue;
        if ((given & need.needs) != need.needs) {
            return optionName(need.option) + " needs " +
                   optionNames(optionsIn(need.needs), " and ") + " (" + std::string(need.reason) +
                   ")";
        }
    }
    for (const OptionSet exclusive : exclusiveOptions) {
        const std::vector<OptionId> both = optionsIn(given & exclusive);
        if (both.size() > 1) return optionNames(both, " and ") + " exclude each other";
    }
    return std::nullopt;
}

// The files that the run writes, by their options; two naming one file are a problem.
std::optional<std::string> outputsApart(const Request& request) {
    const std::array<std::pair<std::string_view, const std::string*>, 4> outputs{{
        {"--output", &request.outputPath},
        {"--deck", &request.optimize.deckFile},
        {"--plan", &request.optimize.planFile},
        {"--plot", &request.optimize.plotFile},
    }};
    for (std::size_t first = 0; first < outputs.size(); ++first) {
        for (std::size_t second = first + 1; second < outputs.size(); ++second) {
            const std::string& a = *outputs[first].second;
            const std::string& b = *outputs[second].second;
            if (!a.empty() && !b.empty() && namesOneFile(a, b)) {
                return std::string(outputs[first].first) + " " + quoted(a) + " and " +
                       std::string(outputs[second].first) + " " + quoted(b) + " name one file";
            }
        }
    }
    return std::nullopt;
}

// What is wrong with the real site's aim among `given`, if anything; marks the request's
// site given where the path's ends alone make it (design and plan, which have no other use
// for them). The bearing comes from --axis-bearing or from --to, never both; a path has two
// ends; nec and pattern take the ends only to aim the rhombus on the real site, optimize also
// to set its goal on the path's modes.
std::optional<std::string> siteAimProblem(const CommandForm& form, OptionSet given,
                                          Request& request) {
    if (form.command == Command::Sweep || form.command == Command::Path) return std::nullopt;
    const bool siteCommand = form.command == Command::Design || form.command == Command::Plan;
    const bool endsGiven = (given & pathEnds) != 0;
    if (endsGiven || (given & bit(LongPathOption)) != 0) {
        if ((given & pathEnds) != pathEnds) return "the path needs --from and --to";
        if (request.path.from == request.path.to) return "--from and --to are the same place";
        request.pathGiven = true;
    }
    if (siteCommand && endsGiven) request.site.given = true;
    const bool aimed = (given & bit(AxisBearingOption)) != 0;
    if (aimed && endsGiven) return "--axis-bearing or the bearing to --to, not both";
    // optimize takes the ends without a site too: the path's modes are its goal
    const bool engineCommand = form.command == Command::Nec || form.command == Command::Pattern;
    if (engineCommand && endsGiven && !request.site.given) {
        return "--from and --to aim the rhombus on the real site: they go with --site, "
               "--site-bearing or --margin";
    }
    if (siteCommand && (given & bit(HeightOption)) != 0 && !request.site.given) {
        return "--height is the poles' on the real site: it goes with --site, --site-bearing, "
               "--margin or --to";
    }
    return std::nullopt;
}

// The first option the command needs and `given` lacks, in the order of longOptions.
std::optional<int> missingOption(const CommandForm& form, OptionSet given) {
    for (const option& entry : longOptions) {
        if (entry.name == nullptr) continue;
        const OptionSet flag = bit(static_cast<OptionId>(entry.val));
        if ((form.needed & flag) != 0 && (given & flag) == 0) return entry.val;
    }
    return std::nullopt;
}

// The first modelling input of `request` outside its physical range, for the commands that
// write a deck or run nec2c: the height and the wire, and for the runs the frequency and a
// rhombus given by hand. None for the table's own calculations.
std::optional<std::string> modelRangeProblem(const Request& request, OptionSet given) {
    const Command command = request.command;
    if (command != Command::Nec && command != Command::Model && command != Command::Pattern &&
        command != Command::Optimize) {
        return std::nullopt;
    }
    std::vector<std::pair<const ModelRange*, Single>> inputs;
    if (request.model.heightM) inputs.push_back({&heightRange, *request.model.heightM});
    for (const Single height : request.optimize.heightsM) inputs.push_back({&heightRange, height});
    if (request.model.wireDiameterMm) {
        inputs.push_back({&wireDiameterRange, *request.model.wireDiameterMm});
    }
    if (command != Command::Nec) {
        inputs.push_back({&frequencyRange, request.frequencyMHz});
        for (const Single frequency : request.optimize.frequenciesMHz) {
            inputs.push_back({&frequencyRange, frequency});
        }
    }
    if ((given & bit(SideOption)) != 0) inputs.push_back({&sideRange, request.sideM});
    if ((given & bit(LegAngleOption)) != 0) inputs.push_back({&legAngleRange, request.legAngleDeg});
    for (const auto& [range, value] : inputs) {
        if (std::optional<std::string> problem = outsideRange(*range, value)) return problem;
    }
    for (const Single frequency : request.frequencies) {
        if (std::optional<std::string> problem =
                outsideRange(frequencyRange, frequency, "--frequencies")) {
            return problem;
        }
    }
    return std::nullopt;
}

// The options after the command, collected, applied in their order and checked complete.
ParsedArguments parseOptions(const CommandForm& form, const std::vector<std::string>& words) {
    const CollectedLine line = collectOptions(form, words);
    Request request;
    request.command = form.command;
    request.format = form.defaultFormat;
    OptionSet given = 0;
    for (const GivenOption& option : line.options) {
        if (std::optional<std::string> problem = applyOption(request, option)) {
            return refuse(std::move(*problem));
        }
        given |= bit(option.id);
    }
    if (line.end) return *line.end;
    if (std::optional<std::string> problem = siteAimProblem(form, given, request)) {
        return refuse(std::string(form.name) + ": " + *problem);
    }
    if ((given & bit(SiteOption)) != 0) {
        if ((given & (siteOptions | bit(SiteBearingOption))) != 0) {
            return refuse(std::string(form.name) +
                          ": --site or the rectangle (--max-width, --max-length, --site-bearing), "
                          "not both");
        }
        given |= siteOptions;   // the outline is the site
    }
    if (const std::optional<int> missing = missingOption(form, given)) {
        return refuse(std::string(form.name) + ": " + optionName(*missing) + " is missing");
    }
    if (std::optional<std::string> problem = modelRangeProblem(request, given)) {
        return refuse(std::move(*problem));
    }
    if (form.command == Command::Model || form.command == Command::Pattern) {
        const std::string command(form.name);
        const bool rhombusGiven = (given & givenRhombusOptions) != 0;
        if (rhombusGiven && ((given & siteOptions) != 0 || request.site.given)) {
            return refuse(command + ": a site (--max-width, --max-length) or a rhombus (--side, "
                                    "--leg-angle), not both");
        }
        const OptionSet wanted = rhombusGiven ? givenRhombusOptions : siteOptions;
        for (const OptionId id : {MaxWidthOption, MaxLengthOption, SideOption, LegAngleOption}) {
            if ((wanted & bit(id)) != 0 && (given & bit(id)) == 0) {
                return refuse(command + ": " + optionName(id) + " is missing");
            }
        }
        if (request.legAngleDeg >= 180) {
            return refuse("--leg-angle: " + quoted(shortestText(request.legAngleDeg)) +
                          " is not below 180");
        }
        if (((given & bit(PepOption)) != 0) != ((given & bit(ResistorWattsOption)) != 0)) {
            return refuse(command + ": --pep and --resistor-watts go together");
        }
        request.resistorsGiven = (given & bit(PepOption)) != 0;
    }
    if (form.command == Command::Model || form.command == Command::Pattern ||
        form.command == Command::Optimize) {
        const OptionSet pathGiven =
            given & (pathEnds | pathOptions | bit(ModesOption)) & ~bit(FormatOption);
        if (pathGiven != 0 && (given & pathEnds) != pathEnds) {
            return refuse(std::string(form.name) + ": the path needs --from and --to");
        }
    }
    if (std::optional<std::string> problem = optionsTogether(form, given)) {
        return refuse(std::string(form.name) + ": " + *problem);
    }
    if (form.command == Command::Optimize) {   // options that a value of another makes idle
        if (request.pathGiven && (given & (bit(ElevationOption) | bit(GoalOption))) != 0) {
            return refuse("optimize: " +
                          optionName((given & bit(GoalOption)) != 0 ? GoalOption : ElevationOption) +
                          " goes without --from and --to (the path's modes set the goal)");
        }
        if ((given & bit(ElevationOption)) != 0 && request.optimize.goal == OptimizeGoal::Peak) {
            return refuse("optimize: --elevation needs --goal axis (the peak is sought at every "
                          "elevation)");
        }
        if ((given & bit(OverOption)) != 0 && request.optimize.frequenciesMHz.size() < 2) {
            return refuse("optimize: --over needs more than one frequency (it folds the gains "
                          "at several into one)");
        }
    }
    if (std::optional<std::string> problem = outputsApart(request)) {
        return refuse(std::string(form.name) + ": " + *problem);
    }
    return {ParsedArguments::Action::Run, request, {}};
}

}  // namespace

ParsedArguments parseArguments(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) {
        return refuse("no command: design, termination, sweep, nec, plan, model, pattern, "
                      "optimize or path (see --help)");
    }
    const std::string& first = arguments[1];
    if (first.size() > 2 && first.compare(0, 2, "--") == 0) {   // "--help", "--vers"
        const std::optional<OptionId> asked =
            matchOption(first.substr(2), bit(HelpOption) | bit(VersionOption)).option;
        if (asked && arguments.size() > 2) {
            return refuse(optionName(*asked) + " takes no other arguments");
        }
        if (asked) return shown(*asked);
    }
    for (const CommandForm& form : commands) {
        if (form.name == first) {
            return parseOptions(form, std::vector<std::string>(arguments.begin() + 1,
                                                                arguments.end()));
        }
    }
    return refuse(quoted(first) + " is not a command: design, termination, sweep, nec, plan, "
                                  "model, pattern, optimize or path");
}

}  // namespace rhombic
