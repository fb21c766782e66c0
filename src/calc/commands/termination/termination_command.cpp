// The termination's outputs: the screen's lines, its record, and the buildable networks.
#include "calc/commands/termination/termination_command.hpp"

#include <vector>

#include "calc/commands/shared_output.hpp"
#include "calc/exit_status.hpp"
#include "export/network_lines.hpp"
#include "export/records.hpp"
#include "export/screen_lines.hpp"
#include "termination/buildable_network.hpp"
#include "termination/termination.hpp"

namespace rhombic {
namespace {

constexpr int listedNetworks = 5;   // the buildable networks shown, fewest resistors first

// The termination screen's result and the networks one can build for the same load. Text:
// the screen's lines, an empty line, the networks' lines. JSON: the termination's record with
// the networks in a list. CSV: a row for each network (one with empty network fields when
// there is none), the termination's fields in each.
std::string buildableOutput(const TerminationRequest& request, const TerminationResult& termination,
                            FailureReporter& failures) {
    const Single loadWatts = terminationWatts(request.resistors.pepWatts);
    const std::vector<BuildableNetwork> networks = buildableNetworks(
        terminationOhms, loadWatts, request.resistors.resistorWatts, request.resistors.series,
        listedNetworks);
    const Record record = buildableTerminationRecord(termination, request.resistors.series, loadWatts);
    switch (request.format) {
    case OutputFormat::Text:
        return joinedLines(terminationLines(termination, failures)) + "\n" +
               joinedLines(buildableLines(networks, request.resistors.series, loadWatts,
                                          request.resistors.resistorWatts));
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

}  // namespace

CalcRun runTermination(const TerminationRequest& request, FailureReporter& failures) {
    const TerminationResult termination =
        calculateTermination(request.resistors.pepWatts, request.resistors.resistorWatts);
    if (request.buildable) {
        return {doneStatus, buildableOutput(request, termination, failures), {}, request.outputPath};
    }
    return {doneStatus,
            singleOutput(
                request.format, [&] { return terminationLines(termination, failures); },
                [&] { return terminationRecord(termination); }),
            {}, request.outputPath};
}

}  // namespace rhombic
