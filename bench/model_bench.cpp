// The model's own part of a run, nec2c's output read and its figures worked out, on the
// stored 14.2 MHz run (tests/model/data). nec2c's own time on the same deck is in README.md.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "model/figures.hpp"
#include "model/nec_output.hpp"
#include "model/pattern_plot.hpp"

namespace {

// Reads the whole stored run into memory; each benchmark calls this once before its timed loop, so
// disk access stays out of the figures.
std::string stored() {
    std::ifstream file(RHOMBIC_MODEL_TEST_DATA "/terminated_14.2.out");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

rhombic::FigureRequest terminated() {
    rhombic::FigureRequest request;
    request.termination = rhombic::TerminationLoad{};
    return request;
}

void ParseNecOutput(benchmark::State& state) {
    const std::string text = stored();
    for (auto _ : state) benchmark::DoNotOptimize(rhombic::parseNecOutput(text));
    // Total bytes over all iterations, from which the library reports throughput; the cast keeps
    // the product in signed 64-bit arithmetic.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ParseNecOutput)->Unit(benchmark::kMillisecond);

// Parses afresh in each iteration, so the time beyond ParseNecOutput's is roughly the cost of
// modelFigures and building its request.
void ParseAndFigures(benchmark::State& state) {
    const std::string text = stored();
    for (auto _ : state) {
        const auto parsed = rhombic::parseNecOutput(text);
        // std::get throws if the variant holds its other alternative, so an unsuccessful result is
        // not timed as a good one.
        benchmark::DoNotOptimize(rhombic::modelFigures(std::get<rhombic::NecOutput>(parsed), terminated()));
    }
}
BENCHMARK(ParseAndFigures)->Unit(benchmark::kMillisecond);

void ParseFiguresAndPlots(benchmark::State& state) {
    const std::string text = stored();
    for (auto _ : state) {
        const auto parsed = rhombic::parseNecOutput(text);
        // Refers into parsed without copying, so parsed must stay a named local that outlives the
        // plot calls.
        const rhombic::NecOutput& output = std::get<rhombic::NecOutput>(parsed);
        // Held by value, because the variant returned by modelFigures is a temporary gone after
        // this statement.
        const auto figures = std::get<rhombic::ModelFigures>(rhombic::modelFigures(output, terminated()));
        benchmark::DoNotOptimize(rhombic::patternCsv(output));
        benchmark::DoNotOptimize(rhombic::patternSvg(output, figures, rhombic::PlotCut::Azimuth, ""));
        benchmark::DoNotOptimize(rhombic::patternSvg(output, figures, rhombic::PlotCut::Elevation, ""));
    }
}
BENCHMARK(ParseFiguresAndPlots)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
