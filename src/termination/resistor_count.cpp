// The screen's count first: it is the network the user was shown.
#include "termination/resistor_count.hpp"

#include <vector>

namespace rhombic {

// buildableNetworks lists the fewest resistors first, so asking for one network gives the
// smallest.
std::optional<BuildableNetwork> smallestNetwork(Single loadWatts, Single ratingWatts) {
    const std::vector<BuildableNetwork> networks =
        buildableNetworks(terminationOhms, loadWatts, ratingWatts, ResistorSeries::E24, 1);
    if (networks.empty()) return std::nullopt;
    return networks.front();
}

double resistorsNeeded(const Worksheet& screen, NetworkOutcome outcome, Single loadWatts,
                       Single ratingWatts) {
    // `outcome` must come from computeNetwork on this same sheet: resistorCount is also stored
    // when the outcome is TooFew, as a count below 8.
    if (outcome == NetworkOutcome::Network) return static_cast<double>(screen.resistorCount);
    const std::optional<BuildableNetwork> network = smallestNetwork(loadWatts, ratingWatts);
    return network ? network->count() : 0;
}

}  // namespace rhombic
