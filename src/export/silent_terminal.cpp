// The silent host: both ways of waiting or ending are mistakes of the caller.
#include "export/silent_terminal.hpp"

#include <cassert>
#include <cstdlib>

namespace rhombic {

void SilentTerminal::idle() {
    // a screen drawn for its lines asked for a key
    assert(false);
    std::abort();
}

void SilentTerminal::endProcess(int /*status*/) {
    // a screen drawn for its lines tried to end the run
    assert(false);
    std::abort();
}

}  // namespace rhombic
