// The native side of the page's optimizer test: the page's own search (page/page_optimizer)
// stepped to its end with Debian's nec2c run on each batch's decks, up to six at once, and
// its final state JSON on standard output.
// `page_optimize_native FREQUENCY MAX_WIDTH MAX_LENGTH`, the height, ground and termination
// rhombic-calc's defaults, the goal the axis at 10 degrees.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "page/page_optimizer.hpp"
#include "hosts/engine_process.hpp"

namespace {

std::string nec2cOutput(const std::filesystem::path& nec2c, const std::string& deck) {
    rhombic::ScratchFolder folder;
    const std::filesystem::path deckPath = folder.file("deck.nec");
    const std::filesystem::path outputPath = folder.file("deck.out");
    std::ofstream(deckPath) << deck;
    const std::vector<std::string> arguments{"-i", deckPath.string(), "-o", outputPath.string()};
    const rhombic::EngineRun run =
        rhombic::runEngine(nec2c, arguments, folder.path(), folder.file("log.txt"));
    if (run.end != rhombic::EngineEnd::Exited || run.status != 0) return {};
    std::ifstream output(outputPath);
    return {std::istreambuf_iterator<char>(output), {}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: page_optimize_native FREQUENCY MAX_WIDTH MAX_LENGTH\n";
        return 2;
    }
    const std::optional<std::filesystem::path> nec2c = rhombic::findEngine("", "nec2c");
    if (!nec2c) {
        std::cerr << "page_optimize_native: no nec2c on PATH\n";
        return 3;
    }
    rhombic::PageSearchInputs inputs{
        {std::stof(argv[1]), std::stof(argv[2]), std::stof(argv[3])}, {}, {}};
    rhombic::PageOptimizer optimizer(inputs);
    for (;;) {
        const std::vector<std::string> decks = optimizer.step();
        if (decks.empty()) break;
        std::vector<std::string> outputs(decks.size());
        std::atomic<std::size_t> next = 0;
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < std::min<std::size_t>(6, decks.size()); ++t) {
            threads.emplace_back([&] {
                for (std::size_t i = next++; i < decks.size(); i = next++) {
                    outputs[i] = nec2cOutput(*nec2c, decks[i]);
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        for (std::size_t i = 0; i < outputs.size(); ++i) optimizer.take(i, outputs[i]);
    }
    std::cout << optimizer.stateJson() << "\n";
}
