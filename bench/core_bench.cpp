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

#include "screen/console.hpp"
#include "terminal/headless_terminal.hpp"
#include "numbers/number_format.hpp"
#include "numbers/number_parse.hpp"
#include "design/quarter_wave_search.hpp"
#include "flow/program.hpp"
#include "sheet/worksheet.hpp"
#include "support/antenna_entries.hpp"
#include "support/extended_values.hpp"
#include "support/key_script.hpp"
#include "support/x87_oracle.hpp"

namespace rhombic {
namespace {

// Values the program shows and texts users type, each as its number and as typed.
struct TypicalNumber {
    Extended value;
    std::string_view text;
};
const std::array<TypicalNumber, 7> typicalNumbers{{
    {31_x, "31"},                                     // a whole count
    {nearestDecimal("163.73"), "163.73"},             // a rounded length
    {nearestDecimal("0.05"), "0.05"},                 // exponent form below 0.1
    {widen(500.0f / 30.0f), "16.66666603088379"},     // a count
    {widen(14.2f), "14.2"},                           // a stored frequency
    {nearestDecimal("1E-37"), "1E-37"},               // a tiny entry
    {nearestDecimal("3.4E38"), "3.4E38"},             // near the largest Single
}};

void formatNumberBench(benchmark::State& state, Extended value) {
    for (auto _ : state) benchmark::DoNotOptimize(formatNumber(value));
}

#if X87_ORACLE
void snprintfBench(benchmark::State& state, Extended value) {
    char text[48];
    const long double hardware = toHardware(value);
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.15Le", hardware));
        benchmark::ClobberMemory();
    }
}
#endif

void parseNumberBench(benchmark::State& state, std::string_view text) {
    for (auto _ : state) benchmark::DoNotOptimize(parseNumber(text));
}

#if X87_ORACLE
void strtoldBench(benchmark::State& state, std::string_view typed) {
    const std::string text(typed);
    for (auto _ : state) benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
}
#endif

// One search on a copy of `sheet`, which holds the three entries.
void searchBench(benchmark::State& state, Worksheet sheet) {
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
        if (runHeadless([&] { runProgram(console); }).ended) {
            state.SkipWithError("the program ended before the results screen");
        }
        benchmark::DoNotOptimize(terminal.frame());
    }
}

void registerBenches() {
    for (const TypicalNumber& number : typicalNumbers) {
        const std::string name(number.text);
        benchmark::RegisterBenchmark(("formatNumber/" + name).c_str(), formatNumberBench,
                                     number.value);
#if X87_ORACLE
        benchmark::RegisterBenchmark(("snprintf%.15Le/" + name).c_str(), snprintfBench,
                                     number.value);
#endif
    }
    for (const TypicalNumber& number : typicalNumbers) {
        const std::string name(number.text);
        benchmark::RegisterBenchmark(("parseNumber/" + name).c_str(), parseNumberBench,
                                     number.text);
#if X87_ORACLE
        benchmark::RegisterBenchmark(("strtold/" + name).c_str(), strtoldBench, number.text);
#endif
    }
    // 14.2 MHz in 150 m by 400 m: fitted at 31 after 14 passes; 1000 m by 1000 m: all 26.
    const Single frequencyMHz = 14.2f;
    benchmark::RegisterBenchmark("searchQuarterWaves/fitted-31", searchBench,
                                 antennaEntries(frequencyMHz, 150.0f, 400.0f));
    benchmark::RegisterBenchmark("searchQuarterWaves/outside-range", searchBench,
                                 antennaEntries(frequencyMHz, 1000.0f, 1000.0f));
    benchmark::RegisterBenchmark("calculation/keys-to-results", calculationBench);
}

}  // namespace
}  // namespace rhombic

int main(int argc, char** argv) {
    rhombic::registerBenches();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
