// The page's resistors through the termination and buildable-network code of rhombic-calc.
#include "page/page_resistors.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "export/calculation.hpp"
#include "export/real_text.hpp"
#include "export/records.hpp"
#include "extended/extended.hpp"
#include "model/figure_table.hpp"
#include "model/figures.hpp"
#include "model/rhombus_goal.hpp"
#include "numbers/run_failure.hpp"
#include "termination/termination.hpp"

namespace rhombic {
namespace {

// Sizes the termination's resistors twice and returns both results as one JSON object. One sizing
// uses the share of the power that the caller's model puts in the termination, the other a wattage
// that terminationWatts derives from the PEP alone. Both draw on the same resistor rating and
// series, and a calculation failure in either replaces the whole object with an error object.
constexpr int modelNetworkCount = 3;       // the networks a model lists
constexpr int buildableNetworkCount = 5;   // the networks termination --buildable lists

std::vector<Record> networkRecords(const std::vector<BuildableNetwork>& networks) {
    std::vector<Record> records;
    for (const BuildableNetwork& network : networks) records.push_back(buildableRecord(network));
    return records;
}

std::string resistorsJson(Single pepWatts, Single resistorWatts, ResistorSeries series,
                          double share) {
    const TerminationResult screen = calculateTermination(pepWatts, resistorWatts);
    const double pep = static_cast<double>(pepWatts);
    PowerShares power;
    power.terminationShare = share;
    // The rating takes its resistor count from the screen calculation, so that calculation has to
    // come first.
    const TerminationRating rating{static_cast<double>(screen.sheet.resistorCount), pep,
                                   static_cast<double>(resistorWatts)};
    std::vector<BuildableNetwork> modelNetworks;
    // With a share of zero or less, no search runs and "networks" is still written, as an empty
    // list.
    if (share > 0) {
        // The product is formed in double and then narrowed to a Single: a share of 0.4 at 100 W
        // PEP gives a load of 40 W.
        const Single loadWatts = storeSingle(Extended::fromDouble(share * pep),
                                             CheckSite::PageTerminationWatts);
        modelNetworks = buildableNetworks(terminationOhms, loadWatts, resistorWatts, series,
                                          modelNetworkCount);
    }
    // Independent of `share`, so the "buildable" group is filled even when the model's list is
    // empty.
    const Single halfWatts = terminationWatts(pepWatts);
    Record buildable = buildableTerminationRecord(screen, series, halfWatts);
    buildable.push_back(recordList(
        "networks", networkRecords(buildableNetworks(terminationOhms, halfWatts, resistorWatts,
                                                     series, buildableNetworkCount))));
    Record record{recordGroup("screen_network", terminationRecord(screen))};
    // These fields go in one by one, which puts them at the top level beside "screen_network"
    // instead of in a group of their own. Moving them is fine because the loop owns the temporary
    // record.
    for (RecordField& field : resistorRecord(&power, rating)) record.push_back(std::move(field));
    record.push_back(recordGroup("texts", resistorTexts(power, rating)));
    record.push_back(recordList("networks", networkRecords(modelNetworks)));
    record.push_back(recordGroup("buildable", buildable));
    return jsonObject(record);
}

}  // namespace

std::string pageResistorsJson(Single pepWatts, Single resistorWatts, ResistorSeries series,
                              double terminationShare) {
    // Declared before the try so that it outlives the whole calculation; only CalculationFailed
    // becomes JSON, and other exceptions pass to the caller.
    ThrowingReporter failures;
    try {
        return resistorsJson(pepWatts, resistorWatts, series, terminationShare);
    } catch (const CalculationFailed& failure) {   // as rhombic-calc names it, less the name
        // Only integers are inserted, so the hand-built string needs no JSON escaping.
        return "{\"error\":\"the calculation failed: error " +
               std::to_string(static_cast<int>(failure.code)) + " at check " +
               std::to_string(static_cast<int>(failure.site)) + "\"}";
    }
}

}  // namespace rhombic
