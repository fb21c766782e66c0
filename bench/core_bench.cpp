// The core's speed beside the C library: formatNumber beside snprintf("%.15Le") of the same
// long double, parseNumber beside strtold of the same text, one whole quarter-wave search, and
// one whole antenna calculation on the headless terminal from the first key to the results.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/headless_terminal.hpp"
#include "console/number_format.hpp"
#include "console/number_parse.hpp"
#include "design/quarter_wave_search.hpp"
#include "flow/program.hpp"
#include "flow/worksheet.hpp"
#include "support/key_script.hpp"

namespace rhombic {
namespace {

// Values the program shows and texts users type, each as its number and as typed.
struct TypicalNumber {
    Extended value;
    std::string_view text;
};
const std::array<TypicalNumber, 6> typicalNumbers{{
    {163.73L, "163.73"},                               // a rounded length
    {0.05L, "0.05"},                                   // exponent form below 0.1
    {static_cast<Extended>(static_cast<Single>(500.0L / 30.0L)), "16.66666603088379"},   // a count
    {static_cast<Extended>(static_cast<Single>(14.2L)), "14.2"},   // a stored frequency
    {1e-37L, "1E-37"},                                 // a tiny entry
    {3.4e38L, "3.4E38"},                               // near the largest Single
}};

void formatNumberBench(benchmark::State& state) {
    const Extended value = typicalNumbers[static_cast<std::size_t>(state.range(0))].value;
    for (auto _ : state) benchmark::DoNotOptimize(formatNumber(value));
}

void snprintfBench(benchmark::State& state) {
    const Extended value = typicalNumbers[static_cast<std::size_t>(state.range(0))].value;
    char text[48];
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.15Le", value));
        benchmark::ClobberMemory();
    }
}

void parseNumberBench(benchmark::State& state) {
    const std::string_view text = typicalNumbers[static_cast<std::size_t>(state.range(0))].text;
    for (auto _ : state) benchmark::DoNotOptimize(parseNumber(text));
}

void strtoldBench(benchmark::State& state) {
    const std::string text(typicalNumbers[static_cast<std::size_t>(state.range(0))].text);
    for (auto _ : state) benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
}

// 14.2 MHz in 150 m by 400 m: fitted at 31 after 14 passes; 1000 m by 1000 m: all 26 passes.
void searchBench(benchmark::State& state) {
    Worksheet sheet;
    sheet.frequencyMHz = static_cast<Single>(14.2L);
    sheet.maxWidthM = state.range(0) == 0 ? 150.0f : 1000.0f;
    sheet.maxLengthM = state.range(0) == 0 ? 400.0f : 1000.0f;
    for (auto _ : state) {
        Worksheet work = sheet;
        benchmark::DoNotOptimize(searchQuarterWaves(work));
        benchmark::DoNotOptimize(work);
    }
}

// From the start screen's "n" to the results screen waiting at the new-calculation question.
void calculationBench(benchmark::State& state) {
    const std::vector<KeyPress> keys = parseKeyScript("n14.2<ret>150<ret>400<ret>");
    for (auto _ : state) {
        HeadlessTerminal terminal(keys);
        Console console(terminal);
        try {
            runProgram(console);
        } catch (const KeysExhausted&) {
        } catch (const ProcessEnded&) {
            state.SkipWithError("the program ended before the results screen");
        }
        benchmark::DoNotOptimize(terminal.frame());
    }
}

void typicalNames(benchmark::internal::Benchmark* bench) {
    bench->ArgName("value");
    for (std::size_t at = 0; at < typicalNumbers.size(); ++at) {
        bench->Arg(static_cast<std::int64_t>(at));
    }
}

}  // namespace

BENCHMARK(formatNumberBench)->Apply(typicalNames);
BENCHMARK(snprintfBench)->Apply(typicalNames);
BENCHMARK(parseNumberBench)->Apply(typicalNames);
BENCHMARK(strtoldBench)->Apply(typicalNames);
BENCHMARK(searchBench)->ArgName("outsideRange")->Arg(0)->Arg(1);
BENCHMARK(calculationBench);

}  // namespace rhombic

BENCHMARK_MAIN();
