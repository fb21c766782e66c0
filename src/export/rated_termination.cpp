// The resistors a rated termination needs: the screen's network, else a buildable one.
#include "export/rated_termination.hpp"

#include <vector>

#include "termination/buildable_network.hpp"

namespace rhombic {
namespace {

constexpr Single terminationOhm = 800;   // the deck's load

}  // namespace

double ratedResistorCount(const TerminationResult& screen, Single loadWatts, Single ratingWatts) {
    if (screen.outcome == NetworkOutcome::Network) {
        return static_cast<double>(screen.sheet.resistorCount);
    }
    const std::vector<BuildableNetwork> networks =
        buildableNetworks(terminationOhm, loadWatts, ratingWatts, ResistorSeries::E24, 1);
    return networks.empty() ? 0 : networks.front().count();
}

}  // namespace rhombic
