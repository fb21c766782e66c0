// Long runs of the whole program, a round of keys at a time.
#include "soak_run.hpp"

#include <string>

#include "support/key_script.hpp"
#include "support/scripted_run.hpp"

namespace rhombic {
namespace {

// Each restart round ends with the power prompt asked again.
constexpr std::string_view restartScripts[] = {
    "0<ret>",                     // power refused
    "100<ret>0<ret>",             // watt limit refused
    "1500<ret>100<ret><f1>",      // 7.5 resistors: the too-few screen, left with a function key
    "100<ret>7<ret><ret>",        // 7.14 resistors: too few, left with Enter
    "-1<ret>",                    // a negative power
};

// Each calculation round shows one results screen and ends with the frequency prompt asked
// again. The cycle has five rounds, so 1 000 and 10 000 calculations end on the same round.
const std::string longLine = "14.2 " + std::string(295, 'x');   // the last 45 are dropped
const std::string calculationScripts[] = {
    "14.2<ret>150<ret>400<ret>y",                               // fitted at 31
    "0<ret>14.2<ret>1000<ret>1000<ret>y",                       // refused, then outside range
    "14.2<ret>-1<ret>14.2<ret>60<ret>50<ret>y",                 // refused width, then too wide
    "1<bs>14.9<left>2<esc>14.2<ret>100<ret>50<ret><f1>jy",      // edited entry, too long
    longLine + "<ret>80<ret>1000<ret><up>y",                    // a full line, fitted at 9
};

std::vector<KeyPress> keys(std::string_view script) { return parseKeyScript(script); }

// Where typing begins behind "What is the maximum power output PEP to be used? " at (8, 10)
// and behind "What frequensy in MHz do you want to use? " at (14, 10).
constexpr Position powerEntry{8, 59};
constexpr Position frequencyEntry{14, 52};

}  // namespace

SoakTerminal::SoakTerminal(SoakPlan plan)
    : plan_(plan),
      opening_(keys("y")),
      continueToAntenna_(keys("1000<ret>10<ret>y")),
      closing_(keys("14.2<ret>150<ret>400<ret>n")) {
    for (std::string_view script : restartScripts) restartRounds_.push_back(keys(script));
    for (const std::string& script : calculationScripts) calculationRounds_.push_back(keys(script));
}

std::optional<KeyPress> SoakTerminal::takeKey() {
    if (next_ == round_->size()) return std::nullopt;
    return (*round_)[next_++];
}

void SoakTerminal::idle() {
    if (next_ == round_->size()) startNextRound();
}

void SoakTerminal::roundDone(SoakPhase, std::size_t) {}

// The round after the one just used up; the plan's end is the end of the keys.
void SoakTerminal::startNextRound() {
    next_ = 0;
    const Position waitingAt = frame().cursor();
    const bool entryOpen = frame().cursorVisible();
    switch (stage_) {
    case Stage::Restarts:
        if (!entryOpen || waitingAt != powerEntry) ++misplacedRounds_;
        roundDone(SoakPhase::TerminationRestarts, ++done_);
        [[fallthrough]];
    case Stage::Opening:
        if (startRoundOf(restartRounds_, plan_.terminationRestarts, Stage::Restarts)) return;
        stage_ = Stage::Continue;
        round_ = &continueToAntenna_;
        done_ = 0;
        return;
    case Stage::Calculations:
        if (!entryOpen || waitingAt != frequencyEntry) ++misplacedRounds_;
        roundDone(SoakPhase::Calculations, ++done_);
        [[fallthrough]];
    case Stage::Continue:
        if (startRoundOf(calculationRounds_, plan_.calculations, Stage::Calculations)) return;
        stage_ = Stage::Closing;
        round_ = &closing_;
        return;
    case Stage::Closing:
        throw KeysExhausted{};   // the closing "n" did not end the program
    }
}

// The next of `rounds`, in turn, while fewer than `planned` are complete.
bool SoakTerminal::startRoundOf(const std::vector<std::vector<KeyPress>>& rounds,
                                std::size_t planned, Stage stage) {
    if (done_ >= planned) return false;
    stage_ = stage;
    round_ = &rounds[done_ % rounds.size()];
    return true;
}

bool runSoak(SoakTerminal& terminal) {
    const RunResult run = runProgramOn(terminal);
    if (!run.ended) return false;
    for (int row = 1; row <= screenRows; ++row) {
        if (run.screen.rowText(row).find_first_not_of(' ') != std::string::npos) return false;
    }
    return run.exitStatus == 0;
}

}  // namespace rhombic
