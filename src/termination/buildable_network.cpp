// Buildable termination networks: a search over the shapes of a network, fewest resistors
// first, with the nearest standard value for each shape.
#include "termination/buildable_network.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <span>

#include "numbers/run_failure.hpp"

namespace rhombic {
namespace {

// The series' values in a decade, times 10: 47 stands for 4.7, 47, 470, ... ohms.
constexpr std::array<int, 12> e12Values{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr std::array<int, 24> e24Values{10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                        33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};

// Resistors are sold from 1 ohm to 10 megohms; the largest network searched.
constexpr int lowestDecade = 0;    // 1.0 ohm
constexpr int highestDecade = 6;   // 9.1 megohm
constexpr int mostResistors = 10000;

std::span<const int> valuesOf(ResistorSeries series) {
    if (series == ResistorSeries::E12) return e12Values;
    return e24Values;
}

Extended powerOfTen(int exponent) {
    Extended value = 1;
    for (int i = 0; i < exponent; ++i) value *= 10;
    return value;
}

// The standard value nearest to inSeries * value / strings == loadOhms, and its total.
struct Choice {
    Extended ohms;
    Extended total;
    Extended miss;   // |total - loadOhms|
};

Choice nearestValue(Extended loadOhms, int inSeries, int strings, ResistorSeries series) {
    const Extended perString = Extended(inSeries) / Extended(strings);
    Choice best{0, 0, 0};
    bool found = false;
    for (int decade = lowestDecade; decade <= highestDecade; ++decade) {
        const Extended scale = powerOfTen(decade);
        for (const int tenths : valuesOf(series)) {
            const Extended ohms = (Extended(tenths) * scale) / 10;
            const Extended total = perString * ohms;
            const Extended miss = abs(total - loadOhms);
            if (!found || miss < best.miss) best = {ohms, total, miss};
            found = true;
        }
    }
    return best;
}

}  // namespace

std::vector<BuildableNetwork> buildableNetworks(Single loadOhms, Single loadWatts,
                                                Single resistorWatts, ResistorSeries series,
                                                int most) {
    // every value > 0 and at least one network asked for
    assert(loadOhms > 0 && loadWatts > 0 && resistorWatts > 0 && most >= 1);
    const Extended load = widen(loadOhms);
    const Extended watts = widen(loadWatts);
    const Extended rating = widen(resistorWatts);
    std::vector<BuildableNetwork> found;
    if (watts / rating > Extended(mostResistors)) return found;   // beyond any real network

    for (int count = 1; count <= mostResistors && static_cast<int>(found.size()) < most;
         ++count) {
        const Extended wattsEach = watts / Extended(count);
        if (wattsEach > rating) continue;   // too few for the power
        std::vector<std::pair<Extended, BuildableNetwork>> shapes;
        for (int strings = 1; strings <= count; ++strings) {
            if (count % strings != 0) continue;
            const int inSeries = count / strings;
            const Choice choice = nearestValue(load, inSeries, strings, series);
            // within 2 %?
            if (choice.miss * Extended(buildableToleranceParts) > load) continue;
            shapes.push_back(
                {choice.miss,
                 BuildableNetwork{
                     inSeries, strings,
                     storeSingle(choice.ohms, CheckSite::BuildableResistorOhms),
                     storeSingle(choice.total, CheckSite::BuildableTotalOhms),
                     storeSingle(wattsEach, CheckSite::BuildableWattsEach),
                     storeSingle(wattsEach / rating, CheckSite::BuildableRatingShare)}});
        }
        std::stable_sort(shapes.begin(), shapes.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& shape : shapes) {
            if (static_cast<int>(found.size()) == most) break;
            found.push_back(shape.second);
        }
    }
    return found;
}

}  // namespace rhombic
