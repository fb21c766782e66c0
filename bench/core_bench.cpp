// The core's speed beside the hardware and the C library: each Extended operation beside the
// x87's long double, formatNumber beside snprintf("%.15Le") of the same value, parseNumber
// beside strtold of the same text (those three on x86-64), one whole quarter-wave search, and
// one whole antenna calculation on the headless terminal from the first key to the results.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/console.hpp"
#include "screen/headless_terminal.hpp"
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

// Operand pairs of the sizes the formulas meet, each rounding: a quotient of two Singles from
// 0.01 to 10000 beside another such Single.
constexpr std::size_t pairCount = 1024;   // a power of two: the index wraps by a mask

std::vector<std::pair<Extended, Extended>> operandPairs() {
    std::mt19937_64 random(2024);
    std::uniform_real_distribution<float> size(0.01f, 10000.0f);
    std::vector<std::pair<Extended, Extended>> pairs(pairCount);
    for (auto& [a, b] : pairs) {
        a = widen(size(random)) / widen(size(random));
        b = widen(size(random));
    }
    return pairs;
}

// One operation on the pairs in turn: throughput, as in a formula with independent terms.
template <typename Operation>
void extendedBench(benchmark::State& state, Operation operation) {
    const std::vector<std::pair<Extended, Extended>> pairs = operandPairs();
    std::size_t at = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs[at++ & (pairCount - 1)];
        benchmark::DoNotOptimize(operation(a, b));
    }
}

#if X87_ORACLE
template <typename Operation>
void hardwareBench(benchmark::State& state, Operation operation) {
    std::vector<std::pair<long double, long double>> pairs;
    for (const auto& [a, b] : operandPairs()) pairs.emplace_back(toHardware(a), toHardware(b));
    std::size_t at = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs[at++ & (pairCount - 1)];
        benchmark::DoNotOptimize(operation(a, b));
    }
}
#endif

template <typename Ours, typename Hardware>
void registerOperation(const std::string& name, Ours ours, [[maybe_unused]] Hardware hardware) {
    benchmark::RegisterBenchmark(("Extended/" + name).c_str(),
                                 [ours](benchmark::State& state) { extendedBench(state, ours); });
#if X87_ORACLE
    benchmark::RegisterBenchmark(("long double/" + name).c_str(), [hardware](benchmark::State& state) {
        hardwareBench(state, hardware);
    });
#endif
}

void registerOperations() {
    registerOperation("a+b", [](Extended a, Extended b) { return a + b; },
                      [](long double a, long double b) { return a + b; });
    registerOperation("a-b", [](Extended a, Extended b) { return a - b; },
                      [](long double a, long double b) { return a - b; });
    registerOperation("a*b", [](Extended a, Extended b) { return a * b; },
                      [](long double a, long double b) { return a * b; });
    registerOperation("a/b", [](Extended a, Extended b) { return a / b; },
                      [](long double a, long double b) { return a / b; });
    registerOperation("a<b", [](Extended a, Extended b) { return a < b; },
                      [](long double a, long double b) { return a < b; });
    registerOperation("toSingle", [](Extended a, Extended) { return a.toSingle(); },
                      [](long double a, long double) { return static_cast<float>(a); });
    registerOperation("roundToInteger", [](Extended a, Extended) { return roundToInteger(a); },
                      [](long double a, long double) { return std::nearbyintl(a); });
}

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
    registerOperations();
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
