// The placement search's cost: one search for a rhombus on a site, and the whole walk of the
// design over the table, on a rectangle, a turned one and an L, with and without a turn
// allowed. Figures only.
#include <benchmark/benchmark.h>

#include <vector>

#include "export/calculation.hpp"
#include "site/placement.hpp"
#include "site/site_design.hpp"
#include "site/site_source.hpp"

namespace rhombic {
namespace {

const std::vector<PlanPoint> lField{{0, 0}, {350, 0}, {350, 170}, {140, 170}, {140, 450}, {0, 450}};

SiteOutline siteNumbered(int site) {
    switch (site) {
    case 0: return SiteOutline(rectangleSite(150, 400, 0).corners);
    case 1: return SiteOutline(rectangleSite(150, 400, 45).corners);
    default: return SiteOutline(lField);
    }
}

// Arguments: the site (0 rectangle along north, 1 turned to 45, 2 the L), the tolerance.
void placementSearch(benchmark::State& state) {
    const SiteOutline outline = siteNumbered(static_cast<int>(state.range(0)));
    const AxisOrientation orientation{90, static_cast<double>(state.range(1))};
    const RhombusSize size{82.2, 57.6};   // 19 quarter waves at 14.2 MHz
    for (auto _ : state) {
        benchmark::DoNotOptimize(findPlacement(outline, size, orientation, 10));
    }
}
BENCHMARK(placementSearch)->ArgsProduct({{0, 1, 2}, {0, 5}})->Unit(benchmark::kMillisecond);

void designWalk(benchmark::State& state) {
    ThrowingReporter failures;
    const SiteOutline outline = siteNumbered(static_cast<int>(state.range(0)));
    const SiteRules rules{{90, static_cast<double>(state.range(1))}, 10};
    for (auto _ : state) benchmark::DoNotOptimize(designOnSite(14.2f, outline, rules));
}
BENCHMARK(designWalk)->ArgsProduct({{0, 1, 2}, {0, 5}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rhombic

BENCHMARK_MAIN();
