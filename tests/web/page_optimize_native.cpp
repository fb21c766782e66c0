// The native side of the page's optimizer test: the page's own search (flow/page_optimizer)
// stepped to its end with Debian's nec2c run on each batch's decks through runDecks, up to
// six at once, and its final state JSON on standard output.
// `page_optimize_native FREQUENCY MAX_WIDTH MAX_LENGTH`, the height, ground and termination
// rhombic-calc's defaults, the goal the axis at 10 degrees.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nec_engine.hpp"
#include "engine/run_decks.hpp"
#include "flow/page_optimizer.hpp"
#include "hosts/posix_process.hpp"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: page_optimize_native FREQUENCY MAX_WIDTH MAX_LENGTH\n";
        return 2;
    }
    rhombic::PosixProcessRunner runner;
    const std::optional<std::filesystem::path> nec2c = runner.findProgram("", "nec2c");
    if (!nec2c) {
        std::cerr << "page_optimize_native: no nec2c on PATH\n";
        return 3;
    }
    rhombic::NecEngine engine(runner, *nec2c);
    rhombic::PageSearchInputs inputs{
        {std::stof(argv[1]), std::stof(argv[2]), std::stof(argv[3])}, {}, {}};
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
}
