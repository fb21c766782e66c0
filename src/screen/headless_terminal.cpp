// The in-memory host beside the port: keys from a script, frames kept. No I/O. For tests,
// fuzz and bench, and for drawing a screen only to read its cells.
#include "screen/headless_terminal.hpp"

namespace rhombic {

HeadlessTerminal::HeadlessTerminal(std::vector<KeyPress> keys) : keys_(std::move(keys)) {}

void HeadlessTerminal::addKeys(const std::vector<KeyPress>& keys) {
    // Keys already taken are dropped, so a script fed in rounds keeps a fixed size.
    keys_.erase(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(next_));
    next_ = 0;
    keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void HeadlessTerminal::present(const ScreenBuffer& frame) {
    frame_ = frame;
    ++presents_;
}

std::optional<KeyPress> HeadlessTerminal::takeKey() {
    if (next_ == keys_.size()) return std::nullopt;
    return keys_[next_++];
}

void HeadlessTerminal::idle() {
    if (next_ == keys_.size()) throw KeysExhausted{};
}

void HeadlessTerminal::endProcess(int status) { throw ProcessEnded{status}; }

RunStop runHeadless(const std::function<void()>& run) {
    RunStop stop;
    try {
        run();
    } catch (const KeysExhausted&) {
        stop.waitingForKey = true;
    } catch (const ProcessEnded& end) {
        stop.ended = true;
        stop.exitStatus = end.status;
    }
    return stop;
}

}  // namespace rhombic
