// Each reader sets its part of a request and names the first value it cannot take.
#include "calc/option_readers.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "calc/commands/path/path_command.hpp"
#include "calc/option_ids.hpp"
#include "export/amateur_bands.hpp"
#include "export/grounds.hpp"
#include "export/real_text.hpp"

namespace rhombic {
namespace {

// Turns the text of one collected option into a field of a request. Each public reader that
// returns a bool covers one group of options: false means the option is not in its group and
// another reader may try it, true means it was taken, even when its value was refused. The refusal
// is then in `problem`, so a caller has to look at both after each option. Some readers assign
// `problem` anew on success too, which would wipe an earlier message. Numbers go through
// readOptionValue, and lists are first cut up by listItems.
constexpr std::array<std::pair<OptionId, PathOption>, 5> pathOptionIds{{
    {FromOption, PathOption::From},
    {ToOption, PathOption::To},
    {LongPathOption, PathOption::LongPath},
    {LayerHeightsOption, PathOption::LayerHeights},
    {MinElevationOption, PathOption::MinElevation},
}};

// Each item read as a value, with the message for the first that is none.
std::optional<std::string> readList(std::string_view optionText, std::string_view list,
                                    std::vector<Single>& values) {
    // Stops at the first bad item; the values before it have already been added, so `values` is of
    // use only when no message comes back.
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
        // "hf" grows into the names of the HF bands, each then looked up like a name typed by
        // hand; any other item stays a list of one.
        if (item == "hf") texts.assign(hfBandNames.begin(), hfBandNames.end());
        for (std::string_view& text : texts) {
            for (const AmateurBand& band : amateurBands) {
                // The reference changes the entry in `texts` itself. Text that names no band stays
                // as typed, so readList reads it as a number or quotes it in its message.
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
        // The whole list is read before this test, and the first message stands: "95,abc" is
        // refused for "abc", not for the zenith.
        if (!problem && elevation >= 90) {
            problem = "--elevation: " + quoted(value) + " reaches the zenith";
        }
    }
    return problem;
}

// --jobs: a whole number from 1 to 1000 into `jobs`; else the message, `jobs` untouched.
std::optional<std::string> readJobs(std::string_view value, int& jobs) {
    const OptionValue read = readOptionValue(value);
    // The upper bound is tested before the cast, so the int cannot overflow. A fraction differs
    // from its whole part: 2.5 against 2, and 0.5 against 0, which also keeps out values between 0
    // and 1. Zero itself is left to readOptionValue's NotPositive.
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
    // The same test as in readJobs: the bound first, then the cast, which 10^7 fits.
    if (read.problem != ValueProblem::None || read.value > 1e7f ||
        read.value != static_cast<Single>(static_cast<int>(read.value))) {
        return "--memory-budget: " + quoted(value) + " is not a whole number of megabytes from 1 to 10000000";
    }
    // Widened before multiplying: the largest budget, 10^7 megabytes, is 10485760000000 bytes, far
    // past 32 bits.
    bytes = static_cast<std::uint64_t>(read.value) * 1024 * 1024;
    return std::nullopt;
}
std::optional<std::string> readEngineTimeout(std::string_view value, std::int64_t& ms) {
    const OptionValue read = readOptionValue(value);
    if (read.problem != ValueProblem::None || read.value < 0.1f || read.value > 1e6f) {
        return "--engine-timeout: " + quoted(value) + " is not a number of seconds from 0.1 to 1000000";
    }
    // Adding a half before the cast cuts off rounds to the nearest millisecond: 2.0006 s gives
    // 2001.1 and so 2001. The product is taken in double to keep the thousandths of longer times.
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

}  // namespace

std::vector<std::string_view> listItems(std::string_view list) {
    std::vector<std::string_view> items;
    // Always gives at least one item: an empty list is one empty item, and "14,,21" is "14", ""
    // and "21". Empty items are kept for the value reader to judge. The items are views into the
    // caller's text, which must outlive them.
    for (;;) {
        const std::size_t comma = list.find(',');
        items.push_back(list.substr(0, comma));
        if (comma == std::string_view::npos) return items;
        list.remove_prefix(comma + 1);
    }
}

std::string_view problemText(ValueProblem problem) {
    // These texts follow the quoted value in a message. There is no default, so a compiler that
    // checks enum switches can point out a new problem without a text; None gives an empty view.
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
    // Names are matched in lower case only; "JSON" is no format.
    if (name == "text") return OutputFormat::Text;
    if (name == "json") return OutputFormat::Json;
    if (name == "csv") return OutputFormat::Csv;
    return std::nullopt;
}

std::optional<std::string> readNumber(const GivenOption& option, Single& value) {
    const OptionValue read = readOptionValue(option.value);
    if (read.problem != ValueProblem::None) {
        return optionName(option.id) + ": " + quoted(option.value) + " " +
               std::string(problemText(read.problem));
    }
    // Written only after a good read, so callers may pass a field of the request directly and it
    // keeps its old value on a problem.
    value = read.value;
    return std::nullopt;
}

bool readOutputOption(OutputTarget output, const GivenOption& option,
                      std::optional<std::string>& problem) {
    const std::string_view value = option.value;
    // A null pointer in `output` means the caller has no such setting. The option then falls
    // through to false and is left for another reader.
    if (option.id == FormatOption && output.format != nullptr) {
        const std::optional<OutputFormat> format = formatNamed(value);
        if (format) {
            *output.format = *format;
        } else {
            problem = "--format: " + quoted(value) + " is not text, json or csv";
        }
        return true;
    }
    if (option.id == OutputOption && output.path != nullptr) {
        // "--output=" gets this far with an empty value, since collectOptions asks only that a
        // value be given.
        if (value.empty()) problem = "--output: the file name is empty";
        *output.path = value;
        return true;
    }
    if (option.id == FeetOption && output.unit != nullptr) {
        *output.unit = DistanceUnit::Feet;
        return true;
    }
    return false;
}

bool readDeckOption(ModelOptions& model, const GivenOption& option,
                    std::optional<std::string>& problem) {
    // Read into a local first, so the model changes only when the number is good.
    Single read = 0;
    switch (option.id) {
    case HeightOption:
        problem = readNumber(option, read);
        if (!problem) model.heightM = read;
        return true;
    case WireDiameterOption:
        problem = readNumber(option, read);
        if (!problem) model.wireDiameterMm = read;
        return true;
    case GroundOption:
        if (const std::optional<Ground> ground = groundNamed(option.value)) {
            model.ground = *ground;
        } else {
            problem = "--ground: " + quoted(option.value) +
                      " is not average, poor, good, free or perfect";
        }
        return true;
    case TerminatedOption:
    case UnterminatedOption:   // the last one counts
        // Both ids set one field. They are different options, so collectOptions does not refuse
        // the pair as a repeat, and the line's order decides: "--terminated --unterminated" leaves
        // false.
        model.terminated = option.id == TerminatedOption;
        return true;
    default: return false;
    }
}

bool readEngineOption(EngineOptions& engine, int* jobs, const GivenOption& option,
                      std::optional<std::string>& problem) {
    const std::string_view value = option.value;
    switch (option.id) {
    case EngineOption:
        if (value.empty()) problem = "--engine: the program name is empty";
        engine.path = value;
        return true;
    case MemoryBudgetOption:
        problem = readMemoryBudget(value, engine.memoryBudgetBytes);
        return true;
    case EngineTimeoutOption:
        problem = readEngineTimeout(value, engine.timeoutMs);
        return true;
    case JobsOption:
        // Without a place for the number of jobs the option is not taken, so the caller can treat
        // --jobs as not belonging here.
        if (jobs == nullptr) return false;
        problem = readJobs(value, *jobs);
        return true;
    default: return false;
    }
}

bool readResistorOption(ResistorOptions& resistors, const GivenOption& option,
                        std::optional<std::string>& problem) {
    const std::string_view value = option.value;
    switch (option.id) {
    // The field can be passed directly because readNumber leaves it alone on a problem.
    case PepOption: problem = readNumber(option, resistors.pepWatts); return true;
    case ResistorWattsOption: problem = readNumber(option, resistors.resistorWatts); return true;
    case SeriesOption:
        // Either case will do here, unlike the other words these readers compare.
        if (value == "e12" || value == "E12") {
            resistors.series = ResistorSeries::E12;
        } else if (value == "e24" || value == "E24") {
            resistors.series = ResistorSeries::E24;
        } else {
            problem = "--series: " + quoted(value) + " is not e12 or e24";
        }
        return true;
    default: return false;
    }
}

bool readPathOption(PathRequest& path, const GivenOption& option,
                    std::optional<std::string>& problem) {
    for (const auto& [id, pathOption] : pathOptionIds) {
        if (option.id != id) continue;
        // The call goes to the overload that takes a PathOption, not back to this one. Its reason
        // names neither option nor value, so both are put in front here.
        if (const std::optional<std::string> reason =
                rhombic::readPathOption(path, pathOption, option.value)) {
            problem = "path: " + optionName(id) + ": " + quoted(option.value) + " " + *reason;
        }
        return true;
    }
    return false;
}

bool readPathOption(std::optional<PathRequest>& path, const GivenOption& option,
                    std::optional<std::string>& problem) {
    // Works on a copy, so an option outside the path's leaves an empty `path` empty: a path exists
    // only once one of its options was given. Later options start from what the earlier ones set.
    // A refused value still creates the path, with the message in `problem`.
    PathRequest read = path.value_or(PathRequest{});
    if (!readPathOption(read, option, problem)) return false;
    path = std::move(read);
    return true;
}

bool readModelOption(ModelRequest& request, const GivenOption& option,
                     std::optional<std::string>& problem) {
    const std::string_view value = option.value;
    switch (option.id) {
    case FrequenciesOption:
        // The list replaces what the request held. Repeats on the line are not lost by this where
        // the command takes a list, as collectOptions has joined them into one value.
        request.bandMHz.clear();
        problem = readFrequencies(value, request.bandMHz);
        return true;
    case ElevationOption: problem = readElevations(value, request.elevationsDeg); return true;
    case CheckOption: request.check = true; return true;
    case ConvergenceOption: request.convergence = true; return true;
    default: return false;
    }
}

bool readPatternOption(PatternRequest& request, const GivenOption& option,
                       std::optional<std::string>& problem) {
    // Here --plot chooses between two plots; readOptimizeOption takes the same option as a file
    // name, so the command must use the reader that suits it.
    if (option.id != PlotOption) return false;
    problem = readPlot(option.value, request.plot);
    return true;
}

bool readOptimizeOption(OptimizeRequest& optimize, const GivenOption& option,
                        std::optional<std::string>& problem) {
    const std::string_view value = option.value;
    // Taken options leave by break, not return, to reach the prefix at the end. --height is a list
    // here but one number in readDeckOption, so if both readers are tried, the first one decides
    // how it is read.
    switch (option.id) {
    case FrequencyOption:   // a list, as --frequencies is for model
        optimize.frequenciesMHz.clear();
        problem = readFrequencies(value, optimize.frequenciesMHz, "--frequency");
        break;
    case HeightOption:
        optimize.heightsM.clear();
        problem = readList("--height", value, optimize.heightsM);
        break;
    case ElevationOption: {   // one elevation, the goal's
        // The text is read whole, not cut at commas, and the old elevation stays when it is
        // refused.
        const OptionValue read = readOptionValue(value);
        if (read.problem != ValueProblem::None) {
            problem = "--elevation: " + quoted(value) + " " +
                      std::string(problemText(read.problem));
        } else if (read.value >= 90) {
            problem = "--elevation: " + quoted(value) + " reaches the zenith";
        } else {
            optimize.elevationDeg = read.value;
        }
        break;
    }
    case GoalOption:
        if (value == "axis" || value == "peak") {
            // The outer test has let in just two words, so what is not "axis" is "peak" here.
            optimize.goal = value == "axis" ? OptimizeGoal::Axis : OptimizeGoal::Peak;
        } else {
            problem = "--goal: " + quoted(value) + " is not axis or peak";
        }
        break;
    case OverOption:
        if (value == "worst" || value == "mean") {
            optimize.over = value == "worst" ? GoalFold::Worst : GoalFold::Mean;
        } else {
            problem = "--over: " + quoted(value) + " is not worst or mean";
        }
        break;
    case ModesOption: {   // how many of the path's lowest modes the goal takes
        const OptionValue read = readOptionValue(value);
        // Works as in readJobs: the bound keeps the cast in range, and 3.5 fails because it
        // differs from 3.
        if (read.problem != ValueProblem::None || read.value > 20 ||
            read.value != static_cast<Single>(static_cast<int>(read.value))) {
            problem = "--modes: " + quoted(value) + " is not a whole number from 1 to 20";
        } else {
            optimize.modes = static_cast<int>(read.value);
        }
        break;
    }
    // The three file names are taken as they stand, with no test of the text.
    case DeckOption: optimize.deckFile = value; break;
    case PlanOption: optimize.planFile = value; break;
    case PlotOption: optimize.plotFile = value; break;
    default: return false;
    }
    // `problem` must be empty on entry: the file name options do not reset it, so an older message
    // would get this prefix as well.
    if (problem) problem = "optimize: " + *problem;
    return true;
}

}  // namespace rhombic
