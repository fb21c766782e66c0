// Long runs of the whole program on the headless terminal, fed one round of keys at a time so
// that the key script takes no more memory on the ten-thousandth round than on the first.
#pragma once

#include <cstddef>
#include <vector>

#include "screen/headless_terminal.hpp"

namespace rhombic {

// What one long run does, in this order: "y" at the start screen, `terminationRestarts`
// restarts of the termination screen (refused entries and too-few screens in turn), one
// network result and "y" to continue, then `calculations` antenna calculations, each ended
// with "y" to start the next (refused entries, editing keys and long lines among them), and
// finally one more calculation answered with "n".
struct SoakPlan {
    std::size_t terminationRestarts = 0;
    std::size_t calculations = 0;
};

enum class SoakPhase { TerminationRestarts, Calculations };

// A host that hands the program the next round of keys whenever it waits for one, and tells
// `roundDone` each time a round is used up: the program then waits at the same prompt, the
// power prompt after each restart and the frequency prompt after each calculation.
class SoakTerminal : public HeadlessTerminal {
public:
    explicit SoakTerminal(SoakPlan plan);

    std::optional<KeyPress> takeKey() override;
    void idle() override;

    // Rounds after which the program was not waiting, cursor shown, where the next typed
    // character of the power or the frequency goes: keys and screens out of step.
    std::size_t misplacedRounds() const { return misplacedRounds_; }

protected:
    // `done` rounds of `phase` are complete. Called from inside the program's key wait.
    virtual void roundDone(SoakPhase phase, std::size_t done);

private:
    enum class Stage { Opening, Restarts, Continue, Calculations, Closing };
    void startNextRound();
    bool startRoundOf(const std::vector<std::vector<KeyPress>>& rounds, std::size_t planned,
                      Stage stage);

    SoakPlan plan_;
    std::vector<std::vector<KeyPress>> restartRounds_;
    std::vector<std::vector<KeyPress>> calculationRounds_;
    std::vector<KeyPress> opening_;
    std::vector<KeyPress> continueToAntenna_;
    std::vector<KeyPress> closing_;
    Stage stage_ = Stage::Opening;
    const std::vector<KeyPress>* round_ = &opening_;
    std::size_t next_ = 0;
    std::size_t done_ = 0;   // rounds complete in the current stage
    std::size_t misplacedRounds_ = 0;
};

// Runs the program on `terminal` until it ends; true when it ended with status 0 after the
// closing "n", false when it stopped for any other reason.
bool runSoak(SoakTerminal& terminal);

}  // namespace rhombic
