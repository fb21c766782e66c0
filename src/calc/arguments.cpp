// The command line through getopt_long: which options each command takes, which it
// needs, and the message for each way a line can be wrong.
#include "calc/arguments.hpp"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/option_value.hpp"
#include "export/grounds.hpp"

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
    OutputOption,
    GoalOption,
    ElevationOption,
    OverOption,
    JobsOption,
    DeckOption,
    PlanOption,
    PlotOption,
    EngineOption,
    HelpOption,
    VersionOption,
};

constexpr unsigned bit(OptionId id) { return 1u << (id - FrequencyOption); }

constexpr std::array<option, 28> longOptions{{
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
    {"output", required_argument, nullptr, OutputOption},
    {"goal", required_argument, nullptr, GoalOption},
    {"elevation", required_argument, nullptr, ElevationOption},
    {"over", required_argument, nullptr, OverOption},
    {"jobs", required_argument, nullptr, JobsOption},
    {"deck", required_argument, nullptr, DeckOption},
    {"plan", required_argument, nullptr, PlanOption},
    {"plot", required_argument, nullptr, PlotOption},
    {"engine", required_argument, nullptr, EngineOption},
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

constexpr unsigned siteOptions = bit(MaxWidthOption) | bit(MaxLengthOption);
constexpr unsigned designOptions = bit(FrequencyOption) | siteOptions;
constexpr unsigned modelOptions = bit(HeightOption) | bit(WireDiameterOption) |
                                  bit(GroundOption) | bit(TerminatedOption) |
                                  bit(UnterminatedOption);

struct CommandForm {
    Command command;
    std::string_view name;
    unsigned needed;    // each must be given
    unsigned allowed;   // the needed ones and these may be given
    OutputFormat defaultFormat;
};

constexpr unsigned optimizeOptions =
    modelOptions | bit(FormatOption) | bit(PepOption) | bit(ResistorWattsOption) |
    bit(GoalOption) | bit(ElevationOption) | bit(OverOption) | bit(JobsOption) |
    bit(DeckOption) | bit(PlanOption) | bit(PlotOption) | bit(EngineOption);

constexpr std::array<CommandForm, 6> commands{{
    {Command::Design, "design", designOptions, bit(FormatOption), OutputFormat::Text},
    {Command::Termination, "termination", bit(PepOption) | bit(ResistorWattsOption),
     bit(FormatOption) | bit(BuildableOption) | bit(SeriesOption), OutputFormat::Text},
    {Command::Sweep, "sweep", bit(FromOption) | bit(ToOption) | bit(StepOption) | siteOptions,
     bit(FormatOption), OutputFormat::Csv},
    {Command::Nec, "nec", designOptions, modelOptions, OutputFormat::Text},
    {Command::Plan, "plan", designOptions, 0, OutputFormat::Text},
    {Command::Optimize, "optimize", designOptions, optimizeOptions, OutputFormat::Text},
}};

constexpr unsigned numberOptions = bit(FrequencyOption) | bit(MaxWidthOption) |
                                   bit(MaxLengthOption) | bit(PepOption) |
                                   bit(ResistorWattsOption) | bit(FromOption) | bit(ToOption) |
                                   bit(StepOption) | bit(HeightOption) | bit(WireDiameterOption) |
                                   bit(ElevationOption);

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
    case ElevationOption: request.optimize.elevationDeg = value; break;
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

std::string quoted(std::string_view text) {
    std::string result(1, '\'');
    result += text;
    result += '\'';
    return result;
}

// What getopt_long could not read, when it gives back `id` '?' or ':' after `word`; uses
// its optopt.
std::string unreadOption(int id, std::string_view word) {
    if (id == ':') {
        // mingw-w64's getopt_long gives ':' for "--terminated=yes" as well
        const bool flag = std::any_of(longOptions.begin(), longOptions.end(),
                                      [](const option& entry) {
                                          return entry.val == optopt && entry.has_arg == no_argument;
                                      });
        return optionName(optopt) + (flag ? " takes no value" : " needs a value");
    }
    if (optopt >= FrequencyOption) {   // "--terminated=yes"
        return optionName(optopt) + " takes no value";
    }
    if (optopt != 0) {   // "-x", alone or in a cluster
        return "unknown option " + quoted(std::string{'-', static_cast<char>(optopt)});
    }
    return "unknown or ambiguous option " + quoted(word);
}

// One option as the line gives it, in its place among the others.
struct GivenOption {
    OptionId id;
    std::string value;   // empty for the options that take none
};

// The options of a line in their order, up to what ends the reading: a problem with the
// line's form, --help or --version; none when the whole line was read.
struct CollectedLine {
    std::vector<GivenOption> options;
    std::optional<ParsedArguments> end;
};

// Reads the options after the command through getopt_long; `words` starts with the
// command's name. An option the command does not take ends the reading as a problem.
CollectedLine collectOptions(const CommandForm& form, std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    const std::string command(form.name);
    CollectedLine line;
    const auto endWith = [&line](ParsedArguments end) {
        line.end = std::move(end);
        return line;
    };
    opterr = 0;   // every message is ours
    optind = 0;   // a fresh scan, even after an earlier one
    for (;;) {
        const int id = getopt_long(argc, argv.data(), ":", longOptions.data(), nullptr);
        if (id == -1) break;
        if (id == '?' || id == ':') {
            const char* word = argv[static_cast<std::size_t>(optind - 1)];
            return endWith(refuse(command + ": " + unreadOption(id, word)));
        }
        if (id == HelpOption) return endWith({ParsedArguments::Action::Help, Request{}, {}});
        if (id == VersionOption) {
            return endWith({ParsedArguments::Action::Version, Request{}, {}});
        }
        const auto option = static_cast<OptionId>(id);
        // every command writes its output to a file when asked
        if ((bit(option) & (form.needed | form.allowed | bit(OutputOption))) == 0) {
            return endWith(
                refuse(command + ": " + optionName(id) + " is not an option of " + command));
        }
        line.options.push_back({option, optarg != nullptr ? optarg : ""});
    }
    if (optind < argc) {
        return endWith(refuse(command + ": unexpected argument " +
                              quoted(argv[static_cast<std::size_t>(optind)])));
    }
    return line;
}

// The bands a frequency list may name, at the frequencies the program models them.
struct Band {
    std::string_view name;
    std::string_view mhz;
};
constexpr std::array<Band, 10> bands{{
    {"160m", "1.85"}, {"80m", "3.6"}, {"60m", "5.35"}, {"40m", "7.1"}, {"30m", "10.1"},
    {"20m", "14.2"}, {"17m", "18.1"}, {"15m", "21.2"}, {"12m", "24.9"}, {"10m", "28.5"},
}};

// "14.2,21.2,10m": each a value or a band; the message when one is neither.
std::optional<std::string> readList(std::string_view list, bool takesBands,
                                    std::vector<Single>& values) {
    values.clear();
    for (;;) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        if (takesBands) {
            for (const Band& band : bands) {
                if (band.name == item) item = band.mhz;
            }
        }
        const OptionValue read = readOptionValue(item);
        if (read.problem != ValueProblem::None) {
            return quoted(item) + " " + std::string(problemText(read.problem));
        }
        values.push_back(read.value);
        if (comma == std::string_view::npos) return std::nullopt;
        list.remove_prefix(comma + 1);
    }
}

// A whole number from 1 to 1000: --jobs.
std::optional<int> wholeCount(std::string_view text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    int count = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        count = count * 10 + (digit - '0');
    }
    if (count < 1 || count > 1000) return std::nullopt;
    return count;
}

// The options of optimize that are no single number; the message when a value is wrong.
std::optional<std::string> applyOptimizeOption(Request& request, const GivenOption& option) {
    OptimizeRequest& optimize = request.optimize;
    const std::string_view value = option.value;
    switch (option.id) {
    case FrequencyOption:
    case HeightOption:
        if (std::optional<std::string> problem =
                readList(value, option.id == FrequencyOption,
                         option.id == FrequencyOption ? optimize.frequenciesMHz
                                                      : optimize.heightsM)) {
            return optionName(option.id) + ": " + *problem;
        }
        if (option.id == FrequencyOption) request.frequencyMHz = optimize.frequenciesMHz.front();
        return std::nullopt;
    case GoalOption:
        if (value != "axis" && value != "peak") return "--goal: " + quoted(value) + " is not axis or peak";
        optimize.goal = value == "axis" ? OptimizeGoal::Axis : OptimizeGoal::Peak;
        return std::nullopt;
    case OverOption:
        if (value != "worst" && value != "mean") return "--over: " + quoted(value) + " is not worst or mean";
        optimize.over = value == "worst" ? GoalFold::Worst : GoalFold::Mean;
        return std::nullopt;
    case JobsOption:
        if (const std::optional<int> jobs = wholeCount(value)) {
            optimize.jobs = *jobs;
            return std::nullopt;
        }
        return "--jobs: " + quoted(value) + " is not a whole number from 1 to 1000";
    case DeckOption: optimize.deckFile = value; return std::nullopt;
    case PlanOption: optimize.planFile = value; return std::nullopt;
    case PlotOption: optimize.plotFile = value; return std::nullopt;
    case EngineOption: optimize.engine = value; return std::nullopt;
    default: break;
    }
    return std::nullopt;
}

constexpr unsigned optimizeOwnOptions = bit(GoalOption) | bit(OverOption) | bit(JobsOption) |
                                        bit(DeckOption) | bit(PlanOption) | bit(PlotOption) |
                                        bit(EngineOption);

// Sets what `option` gives in `request`; the message when its value is none it can take.
std::optional<std::string> applyOption(Request& request, const GivenOption& option) {
    const std::string_view value = option.value;
    if (request.command == Command::Optimize &&
        (option.id == FrequencyOption || option.id == HeightOption ||
         (bit(option.id) & optimizeOwnOptions) != 0)) {
        if (std::optional<std::string> problem = applyOptimizeOption(request, option)) {
            return "optimize: " + *problem;
        }
        return std::nullopt;
    }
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

// The first option the command needs and `given` lacks, in the order of longOptions.
std::optional<int> missingOption(const CommandForm& form, unsigned given) {
    for (const option& entry : longOptions) {
        if (entry.name == nullptr) continue;
        const unsigned flag = bit(static_cast<OptionId>(entry.val));
        if ((form.needed & flag) != 0 && (given & flag) == 0) return entry.val;
    }
    return std::nullopt;
}

// The options after the command, collected, applied in their order and checked complete.
ParsedArguments parseOptions(const CommandForm& form, std::vector<std::string> words) {
    const CollectedLine line = collectOptions(form, std::move(words));
    Request request;
    request.command = form.command;
    request.format = form.defaultFormat;
    unsigned given = 0;
    for (const GivenOption& option : line.options) {
        if (std::optional<std::string> problem = applyOption(request, option)) {
            return refuse(std::move(*problem));
        }
        given |= bit(option.id);
    }
    if (line.end) return *line.end;
    if (const std::optional<int> missing = missingOption(form, given)) {
        return refuse(std::string(form.name) + ": " + optionName(*missing) + " is missing");
    }
    return {ParsedArguments::Action::Run, request, {}};
}

}  // namespace

ParsedArguments parseArguments(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) {
        return refuse("no command: design, termination, sweep, nec, plan or optimize (see --help)");
    }
    const std::string& first = arguments[1];
    if (first == "--help") return {ParsedArguments::Action::Help, Request{}, {}};
    if (first == "--version") return {ParsedArguments::Action::Version, Request{}, {}};
    for (const CommandForm& form : commands) {
        if (form.name == first) {
            return parseOptions(form, std::vector<std::string>(arguments.begin() + 1,
                                                                arguments.end()));
        }
    }
    return refuse(quoted(first) + " is not a command: design, termination, sweep, nec, plan or optimize");
}

}  // namespace rhombic
