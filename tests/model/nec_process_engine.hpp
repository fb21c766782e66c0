// The model's Engine on the host's process runner: the deck written to a scratch folder,
// nec2c (or a stand-in) run on it, its output read back. Only an entry point may join the
// two layers; the tests use it as rhombic-calc's main will.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "hosts/engine_process.hpp"
#include "engine/engine.hpp"

namespace rhombic {

class NecProcessEngine : public Engine {
public:
    explicit NecProcessEngine(std::filesystem::path program) : program_(std::move(program)) {}

    EngineResult run(std::string_view deck) override {
        ScratchFolder folder;
        const std::filesystem::path input = folder.file("model.nec");
        const std::filesystem::path output = folder.file("model.out");
        const std::filesystem::path log = folder.file("engine.log");
        std::ofstream(input, std::ios::binary) << deck;
        const std::string arguments[] = {"-i", input.string(), "-o", output.string()};
        const EngineRun ran = runEngine(program_, arguments, folder.path(), log);
        switch (ran.end) {
            case EngineEnd::Missing: return {EngineOutcome::Missing, {}, program_.string() + ": not found"};
            case EngineEnd::Failed:
                return {EngineOutcome::Failed, {}, "could not start " + program_.string() +
                                                       " (errno " + std::to_string(ran.status) + ")"};
            case EngineEnd::Signalled:
                return {EngineOutcome::Failed, {}, program_.filename().string() + " killed by signal " +
                                                       std::to_string(ran.status)};
            case EngineEnd::Exited: break;
        }
        if (ran.status != 0) {
            return {EngineOutcome::Failed, {}, program_.filename().string() + " exited with status " +
                                                   std::to_string(ran.status) + ": " + logLine(textOf(log))};
        }
        std::string text = textOf(output);
        if (text.empty()) {
            return {EngineOutcome::Failed, {}, program_.filename().string() + " wrote no output"};
        }
        return {EngineOutcome::Done, std::move(text), {}};
    }

private:
    static std::string textOf(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path program_;
};

}  // namespace rhombic
