// The take-off angles of a path's hop modes by mirror geometry: the signal goes up, is
// reflected at a layer of fixed height as by a mirror, comes down, and does so again for each
// hop, over a spherical Earth. Geometry only: which mode carries the signal at an hour depends
// on the ionosphere, which this does not predict. Pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "numbers/numbers.hpp"

namespace rhombic {

inline constexpr int earthRadiusKm = 6371;   // the mean radius

enum class IonosphereLayer { E, F2 };

// "E", "F2".
std::string_view layerName(IonosphereLayer layer);

// The heights of the reflecting layers; E is one height, F2 a range.
struct LayerHeights {
    Single eKm = 110;
    Single f2LowKm = 250;
    Single f2HighKm = 400;   // at least f2LowKm
};

// The elevation range that modes are listed in.
struct ElevationWindow {
    Single lowestDeg = 1;
    Single highestDeg = 35;
};

// One mode, such as 3F2: its elevation over the layer's heights, lowest height first (for E
// the two are equal).
struct HopMode {
    IonosphereLayer layer = IonosphereLayer::F2;
    int hops = 1;
    Single lowElevationDeg = 0;    // at the lowest height
    Single highElevationDeg = 0;   // at the highest
    bool operator==(const HopMode&) const = default;
};

// The elevation in degrees of `hops` hops over `groundKm` off a layer at `heightKm`:
// theta = D / (2 n R), elevation = atan((cos theta - R / (R + h)) / sin theta); negative when
// the layer is too low for so long a hop. Precondition: groundKm, heightKm > 0, hops >= 1.
Single hopElevationDeg(Single groundKm, int hops, Single heightKm);

// Every mode of E and F2 over `groundKm` whose elevation, or part of whose range, lies within
// `window` (both ends included), ordered by the low elevation, then E before F2.
// Precondition: groundKm > 0, the heights > 0.
std::vector<HopMode> hopModes(Single groundKm, const LayerHeights& heights,
                              const ElevationWindow& window = {});

// The part of `mode`'s range that lies within `window`: its ends moved in to the window's.
// Precondition: the mode is one that hopModes lists for `window`.
HopMode clippedToWindow(const HopMode& mode, const ElevationWindow& window);

// "3F2".
std::string modeName(const HopMode& mode);

}  // namespace rhombic
