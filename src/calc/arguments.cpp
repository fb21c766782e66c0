// The command line through getopt_long: which options each command takes, which it
// needs, and the message for each way a line can be wrong.
#include "calc/arguments.hpp"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "calc/option_value.hpp"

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
    OutputOption,
    HelpOption,
    VersionOption,
};

constexpr unsigned bit(OptionId id) { return 1u << (id - FrequencyOption); }

constexpr std::array<option, 18> longOptions{{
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
    {"output", required_argument, nullptr, OutputOption},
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

constexpr std::array<CommandForm, 5> commands{{
    {Command::Design, "design", designOptions, bit(FormatOption), OutputFormat::Text},
    {Command::Termination, "termination", bit(PepOption) | bit(ResistorWattsOption),
     bit(FormatOption), OutputFormat::Text},
    {Command::Sweep, "sweep", bit(FromOption) | bit(ToOption) | bit(StepOption) | siteOptions,
     bit(FormatOption), OutputFormat::Csv},
    {Command::Nec, "nec", designOptions, modelOptions, OutputFormat::Text},
    {Command::Plan, "plan", designOptions, 0, OutputFormat::Text},
}};

// The field of `request` that a value option sets; none for the others.
Single* valueField(Request& request, int id) {
    switch (id) {
    case FrequencyOption: return &request.frequencyMHz;
    case MaxWidthOption: return &request.maxWidthM;
    case MaxLengthOption: return &request.maxLengthM;
    case PepOption: return &request.pepWatts;
    case ResistorWattsOption: return &request.resistorWatts;
    case FromOption: return &request.fromMHz;
    case ToOption: return &request.toMHz;
    case StepOption: return &request.stepMHz;
    case HeightOption: return &request.model.heightM;
    case WireDiameterOption: return &request.model.wireDiameterMm;
    default: return nullptr;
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

// Reads the options after the command; `words` starts with the command's name.
ParsedArguments parseOptions(const CommandForm& form, std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    const std::string command(form.name);

    Request request;
    request.command = form.command;
    request.format = form.defaultFormat;
    unsigned given = 0;
    opterr = 0;   // every message is ours
    optind = 0;   // a fresh scan, even after an earlier one
    for (;;) {
        const int id = getopt_long(argc, argv.data(), ":", longOptions.data(), nullptr);
        if (id == -1) break;
        if (id == '?') {
            if (optopt >= FrequencyOption) {   // "--terminated=yes"
                return refuse(command + ": " + optionName(optopt) + " takes no value");
            }
            if (optopt != 0) {   // "-x", alone or in a cluster
                return refuse(command + ": unknown option " +
                              quoted(std::string{'-', static_cast<char>(optopt)}));
            }
            return refuse(command + ": unknown or ambiguous option " +
                          quoted(argv[static_cast<std::size_t>(optind - 1)]));
        }
        if (id == ':') {
            // mingw-w64's getopt_long gives ':' for "--terminated=yes" as well
            const bool flag = std::any_of(longOptions.begin(), longOptions.end(),
                                          [](const option& entry) {
                                              return entry.val == optopt &&
                                                     entry.has_arg == no_argument;
                                          });
            return refuse(command + ": " + optionName(optopt) +
                          (flag ? " takes no value" : " needs a value"));
        }
        if (id == HelpOption) return {ParsedArguments::Action::Help, Request{}, {}};
        if (id == VersionOption) return {ParsedArguments::Action::Version, Request{}, {}};
        // every command writes its output to a file when asked
        if ((bit(static_cast<OptionId>(id)) & (form.needed | form.allowed | bit(OutputOption))) ==
            0) {
            return refuse(command + ": " + optionName(id) + " is not an option of " + command);
        }
        given |= bit(static_cast<OptionId>(id));
        const std::string_view value = optarg != nullptr ? optarg : "";
        if (Single* field = valueField(request, id)) {
            const OptionValue read = readOptionValue(value);
            if (read.problem != ValueProblem::None) {
                return refuse(optionName(id) + ": " + quoted(value) + " " +
                              std::string(problemText(read.problem)));
            }
            *field = read.value;
        } else if (id == OutputOption) {
            if (value.empty()) return refuse("--output: the file name is empty");
            request.outputPath = value;
        } else if (id == FormatOption) {
            const std::optional<OutputFormat> format = formatNamed(value);
            if (!format) return refuse("--format: " + quoted(value) + " is not text, json or csv");
            request.format = *format;
        } else if (id == GroundOption) {
            const std::optional<Ground> ground = groundNamed(value);
            if (!ground) {
                return refuse("--ground: " + quoted(value) +
                              " is not average, poor, good, free or perfect");
            }
            request.model.ground = *ground;
        } else {   // --terminated, --unterminated: the last one counts
            request.model.terminated = id == TerminatedOption;
        }
    }
    if (optind < argc) {
        return refuse(command + ": unexpected argument " +
                      quoted(argv[static_cast<std::size_t>(optind)]));
    }
    for (const option& entry : longOptions) {
        if (entry.name == nullptr) continue;
        const unsigned flag = bit(static_cast<OptionId>(entry.val));
        if ((form.needed & flag) != 0 && (given & flag) == 0) {
            return refuse(command + ": " + optionName(entry.val) + " is missing");
        }
    }
    request.model.heightGiven = (given & bit(HeightOption)) != 0;
    request.model.wireDiameterGiven = (given & bit(WireDiameterOption)) != 0;
    request.model.groundGiven = (given & bit(GroundOption)) != 0;
    request.model.terminationGiven =
        (given & (bit(TerminatedOption) | bit(UnterminatedOption))) != 0;
    return {ParsedArguments::Action::Run, request, {}};
}

}  // namespace

ParsedArguments parseArguments(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) {
        return refuse("no command: design, termination, sweep, nec or plan (see --help)");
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
    return refuse(quoted(first) + " is not a command: design, termination, sweep, nec or plan");
}

}  // namespace rhombic
