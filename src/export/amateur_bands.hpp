// The amateur bands a design can be modelled across, each at one frequency of its own, as
// the text a user would type for it. Pure data.
#pragma once

#include <array>
#include <string_view>

namespace rhombic {

struct AmateurBand {
    std::string_view name;        // "20m"
    std::string_view megahertz;   // "14.2"
};

inline constexpr std::array<AmateurBand, 10> amateurBands{{
    {"160m", "1.85"}, {"80m", "3.6"}, {"40m", "7.1"}, {"30m", "10.1"}, {"20m", "14.2"},
    {"17m", "18.1"}, {"15m", "21.2"}, {"12m", "24.9"}, {"10m", "28.5"}, {"6m", "50.5"},
}};

// "hf": the bands from 80 m to 10 m, in amateurBands' order.
inline constexpr std::array<std::string_view, 8> hfBandNames{"80m", "40m", "30m", "20m",
                                                             "17m", "15m", "12m", "10m"};

}  // namespace rhombic
