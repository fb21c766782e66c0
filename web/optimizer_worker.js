// The optimizer's Web Worker: rhombic-calc's search and goal (rhombic_model.js, the search
// core and the goal of src/model/), stepped a batch at a time. The quick decks of a batch go
// back to the page, whose pool of NEC engines runs them; their outputs come back here. The
// page only passes texts along: the search itself never runs on its thread.
//
//   to the worker:    { start: { frequencyMHz, maxWidthM, maxLengthM, heightM, heightGiven,
//                       ground, terminated, goal, elevationDeg, over, frequencies, heights,
//                       pepWatts, resistorWatts, path, site } }
//                       the site and deck options as rhombicOptimizeInputs takes them; over
//                       1 the mean (else the worst); frequencies and heights arrays of
//                       Singles (empty: the site's frequency, the deck's height); pepWatts
//                       and resistorWatts both 0 for no rating; path null or { from, to,
//                       modes }; site null or { outline, marginM, toleranceDeg,
//                       axisBearingDeg (null: the path's) }
//                     { outputs: [text, ...], ahead: [text|null, ...] }   nec2c's output of
//                       each deck of the batch ("" where the run failed) and of each deck
//                       run ahead (null where it was not run)
//                     { bandFigures: [{ output, terminationShare }, ...] }   nec2c's output
//                       of each band's figures deck, and the termination's share of the
//                       power in its figures
//   from the worker:  { batch: [deck, ...], ahead: [deck, ...], state }   the next batch to
//                       run, and the decks to run ahead on engines it leaves idle
//                     { done: state, texts: { record, deck, plan, bands: [{ figuresDeck,
//                       plotTitle }], stakeout: { csv, gpx, kml, geojson } }, report }
//                       the search has ended; texts the best design's, each null without
//                       one: figuresDeck the deck `model` runs for its figures at each
//                       frequency, plotTitle the title `pattern --plot` gives its plots, the
//                       stake-out in each format (null off a real site or off the map),
//                       modeBands the path's modes as an SVG group for the elevation plot
//                       ("" without a path); table: { figuresDeck, plotTitle } of the
//                       table's design at the first frequency, as rhombic-calc optimize
//                       models it beside the best (on a real site, the site's own), null
//                       where it is refused;
//                       report: rhombicOptimizeReport's JSON, parsed
//                     { refused: text }   the inputs cannot be searched: why
//                     { bandFigures: [{...}, ...] }   what the optimizer adds to each band's
//                       figures: the path goal's gains, what each resistor takes, and their
//                       texts (PageOptimizer::bandFiguresJson)
//                     { error }   the model code did not load
// state: the search's JSON (src/page/page_optimizer.hpp), parsed.
"use strict";
importScripts("rhombic_model.js", "optimizer.js");   // optimizer.js: withModuleTexts

const code = createRhombicModel({ print() {}, printErr() {} });
const stakeoutFormats = ["csv", "gpx", "kml", "geojson"];

function text(module, at) { return at ? module.UTF8ToString(at) : null; }

function state(module) { return JSON.parse(text(module, module._rhombicOptimizeState())); }

// A list of Singles as rhombicOptimizeSetLists reads it: each exactly, apart by blanks.
function singles(values) { return values.map((value) => String(Math.fround(value))).join(" "); }

function begin(module, start) {
  module._rhombicOptimizeInputs(start.frequencyMHz, start.maxWidthM, start.maxLengthM,
                                start.heightM, start.heightGiven, start.ground, start.terminated,
                                start.goal, start.elevationDeg, start.over ?? 0);
  withModuleTexts(module, [singles(start.frequencies ?? []), singles(start.heights ?? [])],
            (frequencies, heights) => module._rhombicOptimizeSetLists(
              frequencies, heights, start.pepWatts ?? 0, start.resistorWatts ?? 0));
  if (start.path) {
    withModuleTexts(module, [start.path.from, start.path.to], (from, to) =>
      module._rhombicOptimizeSetPath(from, to, start.path.modes ?? 2));
  }
  if (start.site) {
    const site = start.site;
    withModuleTexts(module, [site.outline], (outline) => module._rhombicOptimizeSetSite(
      outline, site.marginM ?? 0, site.toleranceDeg ?? 0, site.axisBearingDeg ?? 0,
      site.axisBearingDeg === null || site.axisBearingDeg === undefined ? 0 : 1));
  }
  module._rhombicOptimizeBegin();
}

// The table's design at the first frequency as the best is modelled beside it, or null.
function tableTexts(module) {
  const figuresDeck = text(module, module._rhombicOptimizeTableText(3, 0));
  return figuresDeck === null ? null
    : { figuresDeck, plotTitle: text(module, module._rhombicOptimizeTableText(4, 0)) };
}

// The next batch, or the end with the best design's texts.
function step(module) {
  const count = module._rhombicOptimizeStep();
  const now = state(module);
  if (now.refused) {
    postMessage({ refused: now.refused });
    return;
  }
  if (count === 0) {
    const bands = [];
    for (let band = 0; ; ++band) {
      const figuresDeck = text(module, module._rhombicOptimizeText(3, band));
      if (figuresDeck === null) break;
      bands.push({ figuresDeck, plotTitle: text(module, module._rhombicOptimizeText(4, band)) });
    }
    const stakeout = {};
    stakeoutFormats.forEach((name, format) => {
      stakeout[name] = text(module, module._rhombicOptimizeStakeout(format));
    });
    postMessage({
      done: now,
      texts: { record: text(module, module._rhombicOptimizeText(0, 0)),
               deck: text(module, module._rhombicOptimizeText(1, 0)),
               plan: text(module, module._rhombicOptimizeText(2, 0)), bands, stakeout,
               table: tableTexts(module),
               modeBands: text(module, module._rhombicOptimizeModeBands()) },
      report: JSON.parse(text(module, module._rhombicOptimizeReport())),
    });
    return;
  }
  const batch = [];
  const ahead = [];
  const aheadCount = module._rhombicOptimizeAheadCount();
  for (let index = 0; index < count + aheadCount; ++index) {
    (index < count ? batch : ahead).push(text(module, module._rhombicOptimizeDeck(index)));
  }
  postMessage({ batch, ahead, state: now });
}

function take(module, outputs, ahead) {
  const runs = [...outputs, ...(ahead ?? [])];
  runs.forEach((output, index) => {
    if (output === null) return;   // a deck to run ahead that no engine was free for
    withModuleTexts(module, [output], (at) => module._rhombicOptimizeTake(index, at));
  });
}

onmessage = (event) => {
  code.then((module) => {
    const { start, outputs, ahead, bandFigures } = event.data;
    if (bandFigures) {
      postMessage({ bandFigures: bandFigures.map(({ output, terminationShare }) => JSON.parse(
        withModuleTexts(module, [output], (at) => text(module, module._rhombicOptimizeBandFigures(
          at, terminationShare))))) });
      return;
    }
    if (start) {
      begin(module, start);
    } else {
      take(module, outputs, ahead);
    }
    step(module);
  }, (error) => {
    postMessage({ error: `the model code did not load: ${error && error.message || error}` });
  });
};
