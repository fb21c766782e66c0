// The model's one contact with the engine that computes it: a deck in, the engine's output
// text out. A host runs nec2c as a process (NecEngine over a ProcessRunner); the page runs
// its engine in the page.
#pragma once

#include <string>
#include <string_view>

namespace rhombic {

enum class EngineOutcome {
    Done,      // `text` is the engine's whole output
    Missing,   // no engine to run: the caller says how to install one
    Failed,    // the engine ran and failed, or wrote nothing or garbage; `message` says how
    TimedOut,  // the engine ran past its deadline and was killed
    TooLarge,  // the engine's output is over the limit the program reads
    Stopped,   // the run was stopped (Ctrl-C, a signal) before it ended
    Refused,   // never started: the deck needs more memory than the budget allows
};

struct EngineResult {
    EngineOutcome outcome = EngineOutcome::Failed;
    std::string text;      // the output, for Done
    std::string message;   // one line without the program's name in front, for the others
};

class Engine {
public:
    virtual ~Engine() = default;
    // Runs the engine on `deck` (the text of a NEC-2 input deck) and waits for it. May be
    // called from several threads at once; never throws for a run that goes wrong.
    virtual EngineResult run(std::string_view deck) = 0;
};

}  // namespace rhombic
