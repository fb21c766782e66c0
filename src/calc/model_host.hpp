// What the model commands need from the host they run on: the engine, and a place for a
// progress line. The entry point supplies it; the commands never name a host themselves.
#pragma once

#include <atomic>
#include <memory>
#include <string_view>

#include "engine/engine.hpp"

namespace rhombic {

class ModelHost {
public:
    virtual ~ModelHost() = default;
    // The engine `given` names (a path, or a program on PATH), or nec2c on PATH when `given`
    // is empty; none when there is no such program. Its run may be called from several
    // threads at once, each run in a scratch folder of its own.
    virtual std::unique_ptr<Engine> engine(std::string_view given) = 0;
    // Shows `line` in place of the progress line before it, where the user watches the run
    // (standard error a terminal), and nowhere else; an empty line clears it.
    virtual void progress(std::string_view line) = 0;
    // The flag that Ctrl-C sets, where the host lets a search stop with the best so far
    // (the engines running are stopped, the search's own folders left to it); none where
    // Ctrl-C ends the program. Call before starting the threads that run engines.
    virtual const std::atomic<bool>* stopRequest() { return nullptr; }
};

}  // namespace rhombic
