// The optimizer's Web Worker: rhombic-calc's search and goal (rhombic_model.js, the search
// core and the goal of src/model/), stepped a batch at a time. The quick decks of a batch go
// back to the page, whose pool of NEC engines runs them; their outputs come back here. The
// page only passes texts along: the search itself never runs on its thread.
//
//   to the worker:    { start: { frequencyMHz, maxWidthM, maxLengthM, heightM, heightGiven,
//                       ground, terminated, goal, elevationDeg } }   as rhombicOptimizeStart
//                     { outputs: [text, ...] }   nec2c's output of each deck of the batch,
//                       "" where the run failed
//   from the worker:  { batch: [deck, ...], state }   the next batch to run
//                     { done: state, texts: { record, deck, plan, figuresDeck, plotTitle } }
//                       the search has ended; texts the best design's, each null without
//                       one, figuresDeck the deck `model` runs for its figures, plotTitle
//                       the title `pattern --plot` gives its plots
//                     { error }   the model code did not load
// state: the search's JSON (src/page/page_optimizer.hpp), parsed.
"use strict";
importScripts("rhombic_model.js");

const code = createRhombicModel({ print() {}, printErr() {} });

function text(module, at) { return at ? module.UTF8ToString(at) : null; }

function state(module) { return JSON.parse(text(module, module._rhombicOptimizeState())); }

// The next batch, or the end with the best design's texts.
function step(module) {
  const count = module._rhombicOptimizeStep();
  if (count === 0) {
    postMessage({
      done: state(module),
      texts: { record: text(module, module._rhombicOptimizeText(0)),
               deck: text(module, module._rhombicOptimizeText(1)),
               plan: text(module, module._rhombicOptimizeText(2)),
               figuresDeck: text(module, module._rhombicOptimizeText(3)),
               plotTitle: text(module, module._rhombicOptimizeText(4)) },
    });
    return;
  }
  const batch = [];
  for (let index = 0; index < count; ++index) {
    batch.push(text(module, module._rhombicOptimizeDeck(index)));
  }
  postMessage({ batch, state: state(module) });
}

function take(module, outputs) {
  outputs.forEach((output, index) => {
    const size = module.lengthBytesUTF8(output) + 1;
    const at = module._malloc(size);
    module.stringToUTF8(output, at, size);
    module._rhombicOptimizeTake(index, at);
    module._free(at);
  });
}

onmessage = (event) => {
  code.then((module) => {
    const { start, outputs } = event.data;
    if (start) {
      module._rhombicOptimizeStart(start.frequencyMHz, start.maxWidthM, start.maxLengthM,
                                   start.heightM, start.heightGiven, start.ground,
                                   start.terminated, start.goal, start.elevationDeg);
    } else {
      take(module, outputs);
    }
    step(module);
  }, (error) => {
    postMessage({ error: `the model code did not load: ${error && error.message || error}` });
  });
};
