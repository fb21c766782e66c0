// The tool's run: the command line, the calculations, and their output in the chosen form.
// Everything is written to strings first, so a run that fails has written nothing.
#include "calc/calc.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "calc/arguments.hpp"
#include "calc/commands/model/model_command.hpp"
#include "calc/commands/optimize/optimize.hpp"
#include "calc/path_command.hpp"
#include "calc/site_command.hpp"
#include "design/quarter_wave_search.hpp"
#include "export/calculation.hpp"
#include "export/grounds.hpp"
#include "export/network_lines.hpp"
#include "export/nec_deck.hpp"
#include "export/plan_drawing.hpp"
#include "export/real_text.hpp"
#include "export/records.hpp"
#include "export/screen_lines.hpp"
#include "calc/texts.hpp"
#include "numbers/numbers.hpp"
#include "termination/buildable_network.hpp"
#include "termination/termination.hpp"

#ifndef RHOMBIC_VERSION
#error "the build names the version: -DRHOMBIC_VERSION=\"...\""
#endif

namespace rhombic {
namespace {

constexpr int maximumSweepRows = 10000;
constexpr int listedNetworks = 5;   // the buildable networks shown, fewest resistors first
constexpr std::string_view versionText = "rhombic-calc " RHOMBIC_VERSION;

std::string failureName(FailureCode code) {
    switch (code) {
    case FailureCode::InvalidOperation: return "invalid operation";
    case FailureCode::Overflow: return "overflow";
    case FailureCode::DivisionByZero: return "division by zero";
    }
    return "failure";
}

std::string commandName(Command command) {
    switch (command) {
    case Command::Design: return "design";
    case Command::Termination: return "termination";
    case Command::Sweep: return "sweep";
    case Command::Nec: return "nec";
    case Command::Plan: return "plan";
    case Command::Model: return "model";
    case Command::Pattern: return "pattern";
    case Command::Optimize: return "optimize";
    case Command::Path: return "path";
    }
    return {};
}

// The help, its grounds listed from the table of grounds, each name in a column of 9.
std::string helpText() {
    std::string text(helpBeforeGrounds);
    for (const GroundModel& model : groundModels) {
        std::string name(model.name);
        name.resize(9, ' ');
        text += "  " + name + groundDescription(model) + "\n";
    }
    return text + std::string(helpAfterGrounds);
}

// from + i * step for i = 0, 1, 2, ... while it is at most `to`, each computed once and
// stored; none when there would be more than maximumSweepRows.
std::optional<std::vector<Single>> sweepFrequencies(Single from, Single to, Single step) {
    std::vector<Single> frequencies;
    for (int row = 0;; ++row) {
        const Extended frequency = widen(from) + row * widen(step);
        if (frequency > widen(to)) return frequencies;   // past the end?
        if (row == maximumSweepRows) return std::nullopt;
        frequencies.push_back(storeSingle(frequency, CheckSite::SweepFrequency));
    }
}

// The results screen's lines with the lengths in `unit`: in feet "= 1074.36 ft." where the
// screen has "= 327.46 m.".
std::vector<std::string> shownDesignLines(const DesignResult& design, DistanceUnit unit,
                                          FailureReporter& failures) {
    std::vector<std::string> lines = designLines(designIn(design, unit), failures);
    if (unit == DistanceUnit::Metres) return lines;
    for (std::string& line : lines) {
        if (line.size() > 3 && line.compare(line.size() - 3, 3, " m.") == 0) {
            line.replace(line.size() - 3, 3, " ft.");
        }
    }
    return lines;
}

// The lengths of `request` in metres: those given in feet converted, and the request in
// metres from then on but for the unit its output is shown in.
Request inMetres(Request request) {
    if (request.unit == DistanceUnit::Metres) return request;
    for (Single* length : {&request.maxWidthM, &request.maxLengthM, &request.sideM}) {
        if (*length > 0) *length = feetToMetres(*length);
    }
    if (request.model.heightM) request.model.heightM = feetToMetres(*request.model.heightM);
    for (Single& height : request.optimize.heightsM) height = feetToMetres(height);
    return request;
}

// One calculation in `format`: the lines its screen shows, or its record in JSON or CSV.
template <typename Lines, typename MakeRecord>
std::string singleOutput(OutputFormat format, Lines lines, MakeRecord record) {
    switch (format) {
    case OutputFormat::Text: return joinedLines(lines());
    case OutputFormat::Json: return jsonObject(record()) + "\n";
    case OutputFormat::Csv: break;
    }
    const Record made = record();
    return csvHeader(made) + "\n" + csvRow(made) + "\n";
}

// Text: a block for each frequency, headed "14.2 MHz", an empty line between two blocks.
// JSON: one array on one line. CSV: one header row, then a row for each frequency.
std::string sweepOutput(const Request& request, const std::vector<Single>& frequencies,
                        FailureReporter& failures) {
    std::string text;
    for (std::size_t at = 0; at < frequencies.size(); ++at) {
        const DesignResult design =
            calculateDesign(frequencies[at], request.maxWidthM, request.maxLengthM);
        switch (request.format) {
        case OutputFormat::Text:
            if (at > 0) text += "\n";
            text += shortestText(frequencies[at]) + " MHz\n";
            text += joinedLines(shownDesignLines(design, request.unit, failures));
            break;
        case OutputFormat::Json:
            text += at == 0 ? "[" : ",";
            text += jsonObject(designRecord(designIn(design, request.unit), request.unit));
            break;
        case OutputFormat::Csv: {
            const Record record = designRecord(designIn(design, request.unit), request.unit);
            if (at == 0) text += csvHeader(record) + "\n";
            text += csvRow(record) + "\n";
            break;
        }
        }
    }
    if (request.format == OutputFormat::Json) text += "]\n";
    return text;
}

// The termination screen's result and the networks one can build for the same load. Text:
// the screen's lines, an empty line, the networks' lines. JSON: the termination's record with
// the networks in a list. CSV: a row for each network (one with empty network fields when
// there is none), the termination's fields in each.
std::string buildableOutput(const Request& request, const TerminationResult& termination,
                            FailureReporter& failures) {
    const Single loadWatts = terminationWatts(request.pepWatts);
    const std::vector<BuildableNetwork> networks = buildableNetworks(
        terminationOhms, loadWatts, request.resistorWatts, request.series, listedNetworks);
    const Record record = buildableTerminationRecord(termination, request.series, loadWatts);
    switch (request.format) {
    case OutputFormat::Text:
        return joinedLines(terminationLines(termination, failures)) + "\n" +
               joinedLines(buildableLines(networks, request.series, loadWatts,
                                          request.resistorWatts));
    case OutputFormat::Json: {
        std::vector<Record> listed;
        for (const BuildableNetwork& network : networks) listed.push_back(buildableRecord(network));
        Record whole = record;
        whole.push_back(recordList("networks", listed));
        return jsonObject(whole) + "\n";
    }
    case OutputFormat::Csv: break;
    }
    std::vector<Record> rows;
    for (const BuildableNetwork& network : networks) {
        rows.push_back(record);
        rows.back().push_back(recordGroup("network", buildableRecord(network)));
    }
    if (rows.empty()) {
        Record empty;
        for (const RecordField& field : buildableRecord(BuildableNetwork{})) {
            empty.push_back(noNumber(field.name));
        }
        rows.push_back(record);
        rows.back().push_back(recordGroup("network", empty));
    }
    std::string text = csvHeader(rows.front()) + "\n";
    for (const Record& row : rows) text += csvRow(row) + "\n";
    return text;
}

std::string output(const Request& request, FailureReporter& failures) {
    switch (request.command) {
    case Command::Design: {
        const DesignResult design =
            calculateDesign(request.frequencyMHz, request.maxWidthM, request.maxLengthM);
        return singleOutput(
            request.format, [&] { return shownDesignLines(design, request.unit, failures); },
            [&] { return designRecord(designIn(design, request.unit), request.unit); });
    }
    case Command::Termination: {
        const TerminationResult termination =
            calculateTermination(request.pepWatts, request.resistorWatts);
        if (request.buildable) return buildableOutput(request, termination, failures);
        return singleOutput(
            request.format, [&] { return terminationLines(termination, failures); },
            [&] { return terminationRecord(termination); });
    }
    case Command::Nec:
    case Command::Plan:   // with a warning beside them: designOutput
    case Command::Model:
    case Command::Pattern:   // on the engine: runModelCommand
    case Command::Optimize:  // on the engine: runOptimize
    case Command::Path:      // runPath: it can be refused first
    case Command::Sweep: break;
    }
    return {};   // the sweep and optimize have their own paths: they can be refused first
}

// The deck or the plan of `design`.
std::string designOutput(const Request& request, const DesignResult& design) {
    if (request.command == Command::Nec) return necDeck(design, request.model, versionText);
    return planDrawing(designIn(design, request.unit), request.unit);
}

CalcRun refused(const std::string& message) {
    return {2, {}, std::string(toolName) + ": " + message + "\n", {}};
}

// What model and pattern take of the parsed line.
ModelSubject modelSubjectOf(const Request& request) {
    ModelSubject subject;
    subject.frequencyMHz = request.frequencyMHz;
    subject.maxWidthM = request.maxWidthM;
    subject.maxLengthM = request.maxLengthM;
    subject.sideM = request.sideM;
    subject.legAngleDeg = request.legAngleDeg;
    subject.model = request.model;
    subject.site = request.site;
    if (request.pathGiven) subject.path = request.path;
    subject.engine = {request.enginePath, request.memoryBudgetBytes, request.engineTimeoutMs};
    subject.format = request.format;
    subject.unit = request.unit;
    subject.outputPath = request.outputPath;
    return subject;
}

ModelRequest modelRequestOf(const Request& request) {
    ModelRequest model;
    static_cast<ModelSubject&>(model) = modelSubjectOf(request);
    model.bandMHz = request.frequencies;
    model.elevationsDeg = request.elevationsDeg;
    model.jobs = request.jobs;
    model.check = request.check;
    model.convergence = request.convergence;
    if (request.resistorsGiven) {
        model.resistors = ResistorOptions{request.pepWatts, request.resistorWatts, request.series};
    }
    return model;
}

PatternRequest patternRequestOf(const Request& request) {
    PatternRequest pattern;
    static_cast<ModelSubject&>(pattern) = modelSubjectOf(request);
    pattern.plot = request.plot;
    return pattern;
}

OptimizeRequest optimizeRequestOf(const Request& request) {
    const OptimizeArguments& given = request.optimize;
    OptimizeRequest optimize;
    optimize.frequenciesMHz = given.frequenciesMHz;
    optimize.maxWidthM = request.maxWidthM;
    optimize.maxLengthM = request.maxLengthM;
    optimize.heightsM = given.heightsM;
    optimize.model = request.model;
    optimize.site = request.site;
    if (request.pathGiven) optimize.path = request.path;
    optimize.modes = given.modes;
    optimize.goal = given.goal;
    optimize.elevationDeg = given.elevationDeg;
    optimize.over = given.over;
    optimize.pepWatts = request.pepWatts;
    optimize.resistorWatts = request.resistorWatts;
    optimize.engine = {request.enginePath, request.memoryBudgetBytes, request.engineTimeoutMs};
    optimize.jobs = request.jobs;
    optimize.format = request.format;
    optimize.unit = request.unit;
    optimize.outputPath = request.outputPath;
    optimize.deckFile = given.deckFile;
    optimize.planFile = given.planFile;
    optimize.plotFile = given.plotFile;
    return optimize;
}

}  // namespace

CalcRun runCalc(const std::vector<std::string>& arguments, ModelHost* host) {
    const ParsedArguments parsed = parseArguments(arguments);
    switch (parsed.action) {
    case ParsedArguments::Action::Help: return {0, helpText(), {}, {}};
    case ParsedArguments::Action::Version:
        return {0, std::string(versionText) + "\n", {}, {}};
    case ParsedArguments::Action::Refuse: return refused(parsed.message);
    case ParsedArguments::Action::Run: break;
    }
    ThrowingReporter failures;
    try {
        const Request request = inMetres(parsed.request);
        if (request.command == Command::Model) {
            return runModel(modelRequestOf(request), host, versionText, failures);
        }
        if (request.command == Command::Pattern) {
            return runPattern(patternRequestOf(request), host, versionText);
        }
        if (request.command == Command::Optimize) {
            return runOptimize(optimizeRequestOf(request), host, versionText);
        }
        if (request.command == Command::Path) return runPath(request);
        if (request.site.given) return runSiteCommand(request, versionText, failures);
        if (request.command == Command::Nec || request.command == Command::Plan) {
            const DesignResult design =
                calculateDesign(request.frequencyMHz, request.maxWidthM, request.maxLengthM);
            return {0, designOutput(request, design),
                    siteWarning(commandName(request.command), design, request.unit),
                    request.outputPath};
        }
        if (request.command != Command::Sweep) {
            return {0, output(request, failures), {}, request.outputPath};
        }
        if (request.toMHz < request.fromMHz) return refused("sweep: --to is below --from");
        const std::optional<std::vector<Single>> frequencies =
            sweepFrequencies(request.fromMHz, request.toMHz, request.stepMHz);
        if (!frequencies) {
            return refused("sweep: --from, --to and --step give more than " +
                           std::to_string(maximumSweepRows) + " frequencies");
        }
        return {0, sweepOutput(request, *frequencies, failures), {}, request.outputPath};
    } catch (const CalculationFailed& failure) {
        return {1, {},
                std::string(toolName) + ": " + commandName(parsed.request.command) +
                    ": the calculation failed: error " +
                    std::to_string(static_cast<int>(failure.code)) + " (" +
                    failureName(failure.code) + ") at check " +
                    std::to_string(static_cast<int>(failure.site)) + "\n",
                {}};
    }
}

}  // namespace rhombic
