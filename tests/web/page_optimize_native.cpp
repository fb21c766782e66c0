// The native side of the page's optimizer test: the page's own search (page/page_optimizer)
// stepped to its end with Debian's nec2c run on each batch's decks through runDecks, up to
// six at once, and its final state JSON on standard output.
// `page_optimize_native FREQUENCY MAX_WIDTH MAX_LENGTH [NAME VALUE]...`, the height, ground
// and termination rhombic-calc's defaults, the goal the axis at 10 degrees; the pairs after
// them as the page's optimizer takes them: frequencies "14.2 21.2", over "mean", heights
// "15 20", pep W, resistor-watts W, from POS, to POS, site FILE, margin M, tolerance DEG,
// bearing DEG. With any of them, the report's JSON (PageOptimizer::reportJson) follows on a
// line of its own.
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nec_engine.hpp"
#include "engine/run_decks.hpp"
#include "page/page_optimizer.hpp"
#include "hosts/posix_process.hpp"

namespace {

std::vector<float> singlesOf(const std::string& text) {
    std::vector<float> values;
    std::istringstream words(text);
    std::string word;
    while (words >> word) values.push_back(std::stof(word));
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::cerr << "usage: page_optimize_native FREQUENCY MAX_WIDTH MAX_LENGTH [NAME VALUE]...\n";
        return 2;
    }
    rhombic::PosixProcessRunner runner;
    const std::optional<std::filesystem::path> nec2c = runner.findProgram("", "nec2c");
    if (!nec2c) {
        std::cerr << "page_optimize_native: no nec2c on PATH\n";
        return 3;
    }
    rhombic::NecEngine engine(runner, *nec2c);
    rhombic::PageSearchInputs inputs;
    inputs.site = {std::stof(argv[1]), std::stof(argv[2]), std::stof(argv[3])};
    std::map<std::string, std::string> given;
    for (int at = 4; at + 1 < argc; at += 2) given[argv[at]] = argv[at + 1];
    const auto has = [&](const char* name) { return given.contains(name); };
    if (has("frequencies")) inputs.frequenciesMHz = singlesOf(given["frequencies"]);
    if (has("heights")) inputs.heightsM = singlesOf(given["heights"]);
    if (has("over") && given["over"] == "mean") inputs.goal.over = rhombic::GoalFold::Mean;
    if (has("pep")) inputs.pepWatts = std::stof(given["pep"]);
    if (has("resistor-watts")) inputs.resistorWatts = std::stof(given["resistor-watts"]);
    if (has("from")) inputs.path = rhombic::PagePathEntries{given["from"], given["to"], 2};
    if (has("site")) {
        std::ifstream file(given["site"], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        inputs.realSite = rhombic::PageSiteEntries{text, 0, 0, std::nullopt};
        if (has("margin")) inputs.realSite->marginM = std::stof(given["margin"]);
        if (has("tolerance")) inputs.realSite->toleranceDeg = std::stof(given["tolerance"]);
        if (has("bearing")) inputs.realSite->axisBearingDeg = std::stof(given["bearing"]);
    }
    rhombic::PageOptimizer optimizer(inputs);
    for (;;) {
        const std::vector<std::string> decks = optimizer.step();
        if (decks.empty()) break;
        const std::vector<std::string_view> texts(decks.begin(), decks.end());
        rhombic::RunLimits limits;
        limits.jobs = 6;
        const std::vector<rhombic::EngineResult> results = rhombic::runDecks(engine, texts, limits);
        for (std::size_t i = 0; i < results.size(); ++i) {
            // a run that failed gives the page's search what a failed run in the page gives
            optimizer.take(i, results[i].outcome == rhombic::EngineOutcome::Done ? results[i].text
                                                                                 : std::string());
        }
    }
    std::cout << optimizer.stateJson() << "\n";
    if (!given.empty()) std::cout << optimizer.reportJson() << "\n";
}
