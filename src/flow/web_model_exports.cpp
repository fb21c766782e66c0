// The model of the page's panel, exported from its own WebAssembly module for the NEC
// engine's worker (web/nec_worker.js), which runs it on its nec2c's output.
#include <string>
#include <string_view>

#include "flow/page_model.hpp"

namespace {

rhombic::PageModel lastModel;   // the last call's, kept until the next

}  // namespace

// Reads `necOutput` (nec2c's text, NUL-terminated) of a deck terminated or not
// (`terminated` 1 or 0) into the figures; gives their JSON (flow/page_model.hpp), alive
// until the next call. The plots of the same call: rhombicModelPlot.
extern "C" const char* rhombicModel(const char* necOutput, int terminated, const char* title) {
    lastModel = rhombic::pageModel(necOutput, terminated == 1, title);
    return lastModel.figuresJson.c_str();
}

// The last call's plot: `cut` 0 the azimuth, 1 the elevation; empty when it had no figures.
extern "C" const char* rhombicModelPlot(int cut) {
    return (cut == 0 ? lastModel.azimuthSvg : lastModel.elevationSvg).c_str();
}
