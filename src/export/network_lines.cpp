// The lines of the buildable networks: the numbers as stored, the rating's share as a
// percentage to two decimals.
#include "export/network_lines.hpp"

#include "export/real_text.hpp"
#include "termination/termination.hpp"

namespace rhombic {
namespace {

// "1 string of 8", "4 strings of 2".
std::string shape(const BuildableNetwork& network) {
    return std::to_string(network.strings) +
           (network.strings == 1 ? " string of " : " strings of ") +
           std::to_string(network.inSeries);
}

}  // namespace

std::vector<std::string> buildableLines(const std::vector<BuildableNetwork>& networks,
                                        ResistorSeries series, Single loadWatts,
                                        Single resistorWatts) {
    const std::string seriesName = series == ResistorSeries::E12 ? "E12" : "E24";
    // The division is in whole numbers, so the printed percentage is exact only when the parts
    // divide 100: 50 parts give "2 %", while 40 would also print 2.
    const std::string within = std::to_string(100 / buildableToleranceParts) + " %";
    std::vector<std::string> lines{"Buildable of " + seriesName + " resistors, " +
                                   shortestText(terminationOhms) + " ohm within " + within +
                                   ", " + shortestText(loadWatts) + " W in the termination:"};
    // The heading stays even without a network, so the result holds at least two lines.
    if (networks.empty()) {
        lines.push_back("  none: no network keeps every resistor within its rating");
    }
    // Networks are printed in the order given; nothing sorts here, so the fewest-first order rests
    // on the list passed in.
    for (const BuildableNetwork& network : networks) {
        // The share is a fraction, widened before it is multiplied by 100 so that the product is
        // not rounded to a Single first: 0.9375 becomes 93.75 % of resistorWatts.
        lines.push_back("  " + std::to_string(network.count()) + " resistors: " + shape(network) +
                        " x " + shortestText(network.resistorOhms) + " ohm = " +
                        shortestText(network.totalOhms) + " ohm; " +
                        shortestText(network.wattsEach) + " W each, " +
                        resultText(widen(network.ratingShare) * 100) + " % of " +
                        shortestText(resistorWatts) + " W");
    }
    return lines;
}

}  // namespace rhombic
