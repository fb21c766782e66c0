// The resistors a rated termination needs, for a termination screen's result as the
// calculation gives it.
#include "export/rated_termination.hpp"

#include "termination/resistor_count.hpp"

namespace rhombic {

double ratedResistorCount(const TerminationResult& screen, Single loadWatts, Single ratingWatts) {
    return resistorsNeeded(screen.sheet, screen.outcome, loadWatts, ratingWatts);
}

}  // namespace rhombic
