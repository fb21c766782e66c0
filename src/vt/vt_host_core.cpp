// What every host that speaks VT over a byte stream shares. No I/O.
#include "vt/vt_host_core.hpp"

#include "vt/vt.hpp"

namespace rhombic {

std::string VtHostCore::setupBytes() {
    if (setupSent_) return {};
    setupSent_ = true;
    return std::string(vt::plainAttributes) + std::string(vt::autowrapOff);
}

void VtHostCore::feed(std::span<const unsigned char> bytes) {
    for (unsigned char byte : bytes) decoder_.feed(byte);
}

}  // namespace rhombic
