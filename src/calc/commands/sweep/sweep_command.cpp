// The frequencies of a sweep each computed once and stored, then one design each.
#include "calc/commands/sweep/sweep_command.hpp"

#include <optional>
#include <vector>

#include "calc/commands/shared_output.hpp"
#include "calc/exit_status.hpp"
#include "design/quarter_wave_search.hpp"
#include "export/real_text.hpp"
#include "export/records.hpp"

namespace rhombic {
namespace {

constexpr int maximumSweepRows = 10000;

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

// Text: a block for each frequency, headed "14.2 MHz", an empty line between two blocks.
// JSON: one array on one line. CSV: one header row, then a row for each frequency.
std::string sweepOutput(const SweepRequest& request, const std::vector<Single>& frequencies,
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

}  // namespace

CalcRun runSweep(const SweepRequest& request, FailureReporter& failures) {
    if (request.toMHz < request.fromMHz) return usageRefusal("sweep: --to is below --from");
    const std::optional<std::vector<Single>> frequencies =
        sweepFrequencies(request.fromMHz, request.toMHz, request.stepMHz);
    if (!frequencies) {
        return usageRefusal("sweep: --from, --to and --step give more than " +
                            std::to_string(maximumSweepRows) + " frequencies");
    }
    return {doneStatus, sweepOutput(request, *frequencies, failures), {}, request.outputPath};
}

}  // namespace rhombic
