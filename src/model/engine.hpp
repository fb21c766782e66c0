// The model's one contact with the engine that computes it: a deck in, the engine's output
// text out. A host runs nec2c as a process; the page runs its engine in the page.
#pragma once

#include <string>
#include <string_view>

namespace rhombic {

enum class EngineOutcome {
    Done,      // `text` is the engine's whole output
    Missing,   // no engine to run: the caller says how to install one
    Failed,    // the engine ran and failed, or wrote nothing; `message` says how
};

struct EngineResult {
    EngineOutcome outcome = EngineOutcome::Failed;
    std::string text;
    std::string message;
};

class Engine {
public:
    virtual ~Engine() = default;
    // Runs the engine on `deck` (the text of a NEC-2 input deck) and waits for it.
    virtual EngineResult run(std::string_view deck) = 0;
};

}  // namespace rhombic
