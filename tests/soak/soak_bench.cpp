// The soak benchmark: one process runs 10 000 termination restarts and 100 000 calculations
// (or the counts given as arguments: calculations, then restarts) and reports the peak
// resident memory and the heap in use after 1 000 calculations and at the end. Figures only.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "heap_counter.hpp"
#include "soak_run.hpp"

namespace rhombic {
namespace {

// The process's peak resident set (VmHWM) in kB, or -1 where /proc does not tell it.
long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

class ResidentWatch : public SoakTerminal {
public:
    ResidentWatch(SoakPlan plan) : SoakTerminal(plan), plan_(plan) {}

protected:
    void roundDone(SoakPhase phase, std::size_t done) override {
        if (phase == SoakPhase::Calculations && (done == 1000 || done == plan_.calculations)) {
            report("calculations", done);
        } else if (phase == SoakPhase::TerminationRestarts && done == plan_.terminationRestarts) {
            report("termination restarts", done);
        }
    }

private:
    void report(const char* what, std::size_t done) const {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        std::printf("after %7zu %-21s peak RSS %6ld kB, heap in use %6zu bytes, %.2f s\n", done,
                    what, peakResidentKb(), heapBytesInUse(), seconds);
    }

    SoakPlan plan_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace
}  // namespace rhombic

int main(int argc, char** argv) {
    using namespace rhombic;
    SoakPlan plan{10000, 100000};
    if (argc > 1) plan.calculations = std::strtoul(argv[1], nullptr, 10);
    if (argc > 2) plan.terminationRestarts = std::strtoul(argv[2], nullptr, 10);
    std::printf("start: peak RSS %ld kB\n", peakResidentKb());
    ResidentWatch run(plan);
    const auto start = std::chrono::steady_clock::now();
    if (!runSoak(run) || run.misplacedRounds() != 0) {
        std::fprintf(stderr, "the run went out of step with its keys\n");
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("whole run %.2f s: %.1f us per round of keys (restarts and calculations)\n", seconds,
                1e6 * seconds / static_cast<double>(plan.calculations + plan.terminationRestarts));
    return 0;
}
