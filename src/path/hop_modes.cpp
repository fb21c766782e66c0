// Hop modes: each elevation evaluated in Extended, with the Extended atan, and stored.
#include "path/hop_modes.hpp"

#include <algorithm>
#include <cassert>
#include <string>

#include "extended/extended.hpp"
#include "extended/extended_atan.hpp"
#include "extended/extended_trig.hpp"
#include "numbers/run_failure.hpp"

namespace rhombic {

std::string_view layerName(IonosphereLayer layer) {
    return layer == IonosphereLayer::E ? "E" : "F2";
}

std::string modeName(const HopMode& mode) {
    return std::to_string(mode.hops) + std::string(layerName(mode.layer));
}

HopMode clippedToWindow(const HopMode& mode, const ElevationWindow& window) {
    HopMode clipped = mode;
    // Moving both ends inward relies on the mode overlapping the window: with the default 1 to 35,
    // a range of 28 to 41 becomes 28 to 35, but one wholly outside would come back with its low
    // end above its high end.
    clipped.lowElevationDeg = std::max(mode.lowElevationDeg, window.lowestDeg);
    clipped.highElevationDeg = std::min(mode.highElevationDeg, window.highestDeg);
    return clipped;
}

Single hopElevationDeg(Single groundKm, int hops, Single heightKm) {
    // Precondition: a positive distance and height, at least one hop.
    assert(groundKm > 0 && heightKm > 0 && hops >= 1);
    const Extended radius(earthRadiusKm);
    // Half the angle that one hop spans at the Earth's centre, in radians: 3000 km in two hops
    // gives 3000 / (4 * 6371) = 0.118, which with a height of 110 km leads to about 4.9 degrees.
    const Extended halfHop = widen(groundKm) / (Extended(2 * hops) * radius);
    const Extended rising = (cos(halfHop) - radius / (radius + widen(heightKm))) / sin(halfHop);
    return storeSingle(atan(rising) * 180 / extendedPi, CheckSite::HopElevation);
}

std::vector<HopMode> hopModes(Single groundKm, const LayerHeights& heights,
                              const ElevationWindow& window) {
    std::vector<HopMode> modes;
    struct Layer {
        IonosphereLayer layer;
        Single lowKm;
        Single highKm;
    };
    for (const Layer& layer : {Layer{IonosphereLayer::E, heights.eKm, heights.eKm},
                               Layer{IonosphereLayer::F2, heights.f2LowKm, heights.f2HighKm}}) {
        // more hops, shorter hops, higher angles: up to the first past the window
        for (int hops = 1;; ++hops) {
            const Single low = hopElevationDeg(groundKm, hops, layer.lowKm);
            // The loop's only exit, so it relies on highestDeg lying below 90, which the elevation
            // approaches as hops grow.
            if (low > window.highestDeg) break;
            const Single high = layer.highKm == layer.lowKm
                                    ? low
                                    : hopElevationDeg(groundKm, hops, layer.highKm);
            // Testing the high end keeps a range that straddles the window's lower edge, stored
            // unclipped; a mode still too low is skipped without stopping, since more hops raise
            // it.
            if (high >= window.lowestDeg) modes.push_back({layer.layer, hops, low, high});
        }
    }
    // Stability matters: E modes were pushed first, so equal low elevations keep E before F2.
    std::stable_sort(modes.begin(), modes.end(), [](const HopMode& a, const HopMode& b) {
        return a.lowElevationDeg < b.lowElevationDeg;
    });
    return modes;
}

}  // namespace rhombic
