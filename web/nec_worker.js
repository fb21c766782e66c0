// The NEC-2 engine's Web Worker: runs nec2c (nec2c.js, nec2c.wasm) on one input deck a
// message and answers with the text nec2c writes, so the page never waits on a model. Each
// deck gets a fresh instance of the compiled module: nothing of one run reaches the next.
//
//   to the worker:    { id, deck, figures }               deck: the input deck's text;
//                         figures, if any: { terminated, title, denser } to read the output
//                         into the panel's figures and plots (rhombic_model.js, the model
//                         code of rhombic-calc), for a deck of the page terminated or not;
//                         denser, if any: the decks of legs of lambda/30 and lambda/40 that
//                         model --convergence runs beside it, for each figure's spread
//   from the worker:  { id, state: "running" }            nec2c has started on the deck
//                     { id, status: 0, output, elapsedMs, figures }  nec2c ended well;
//                         figures: { json, azimuthSvg, elevationSvg, patternCsv } when
//                         asked for, the pattern as rhombic-calc pattern writes it, with
//                         refinedOutput and, for the denser decks, denserOutputs (each
//                         { output, refinedOutput }, empty where the run failed)
//                     { id, status, output, elapsedMs, error }
//                         nec2c stopped on an error: status is its exit status (null when
//                         the engine itself broke), error its message, output what it wrote
// elapsedMs counts nec2c's own run, from main to its exit. See nec_engine.js for the page's side.
"use strict";
importScripts("nec2c.js");

const deckPath = "/deck.nec";
const outputPath = "/deck.out";

// The engine compiled once, on the first deck; every run instantiates it anew.
let compiled = null;
function compiledEngine() {
  if (!compiled) {
    compiled = fetch("nec2c.wasm")
      .then((response) => {
        if (!response.ok) throw new Error(`nec2c.wasm: HTTP ${response.status}`);
        return response.arrayBuffer();
      })
      .then((bytes) => WebAssembly.compile(bytes));
    compiled.catch(() => { compiled = null; });   // a later deck tries again
  }
  return compiled;
}

// What went wrong, in nec2c's words: what it wrote to stderr, or else the last paragraph of
// its output, where it reports a bad card ("  NO SEGMENT HAS AN ITAG OF 9").
function errorMessage(status, diagnostics, output) {
  if (diagnostics.length > 0) return diagnostics.join("\n");
  const paragraphs = output.trimEnd().split(/\n\s*\n/);
  const last = paragraphs[paragraphs.length - 1].split("\n").map((line) => line.trim());
  const text = last.join("\n");
  return text ? text : `nec2c ended with status ${status}`;
}

// The model code, loaded on the first deck that asks for figures.
let model = null;
function modelCode() {
  if (!model) {
    importScripts("rhombic_model.js");
    model = createRhombicModel({ print() {}, printErr() {} });
    model.catch(() => { model = null; });
  }
  return model;
}

// `text` into the model's memory, NUL-terminated; the caller frees it.
function copiedIn(code, text) {
  const size = code.lengthBytesUTF8(text) + 1;
  const at = code._malloc(size);
  code.stringToUTF8(text, at, size);
  return at;
}

// The deck of the second run that finds the figures' maxima (the finer pattern about the
// peak, the beam's edges and the rear), as rhombic-calc model runs it; "" for none.
async function refinementDeckOf(deck, output, { terminated }) {
  const code = await modelCode();
  const deckAt = copiedIn(code, deck);
  const outputAt = copiedIn(code, output);
  try {
    return code.UTF8ToString(code._rhombicRefinementDeck(deckAt, outputAt, terminated ? 1 : 0));
  } finally {
    code._free(deckAt);
    code._free(outputAt);
  }
}

// The figures of the deck's output and, where there is one, its refinement's; with `denser`
// (each { output, refinedOutput }) the spreads of the three runs.
async function figuresOf(output, refined, { terminated, title }, denser) {
  const code = await modelCode();
  const outputAt = copiedIn(code, output);
  const refinedAt = copiedIn(code, refined ?? "");
  const titleAt = copiedIn(code, String(title ?? ""));
  const denserAt = (denser ?? []).flatMap((run) => [copiedIn(code, run.output),
                                                    copiedIn(code, run.refinedOutput)]);
  try {
    const json = denser
      ? code._rhombicModelConverged(outputAt, refinedAt, ...denserAt, terminated ? 1 : 0, titleAt)
      : refined
        ? code._rhombicModelRefined(outputAt, refinedAt, terminated ? 1 : 0, titleAt)
        : code._rhombicModel(outputAt, terminated ? 1 : 0, titleAt);
    return {
      json: code.UTF8ToString(json),
      azimuthSvg: code.UTF8ToString(code._rhombicModelPlot(0)),
      elevationSvg: code.UTF8ToString(code._rhombicModelPlot(1)),
      patternCsv: code.UTF8ToString(code._rhombicModelPlot(2)),
    };
  } finally {
    code._free(outputAt);
    code._free(refinedAt);
    code._free(titleAt);
    for (const at of denserAt) code._free(at);
  }
}

// One nec2c run of `deck` in an engine of its own: its status, output and diagnostics.
async function necRun(deck) {
  const module = await compiledEngine();
  const diagnostics = [];
  const engine = await createNec2c({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
      return {};
    },
    print: (line) => diagnostics.push(line),
    printErr: (line) => diagnostics.push(line),
    // exit() ends the run, not the worker: callMain catches this and gives the status.
    quit: (status, toThrow) => { throw toThrow; },
  });
  engine.FS.writeFile(deckPath, deck);
  let status = null;
  let broke = null;
  try {
    status = engine.callMain(["-i", deckPath, "-o", outputPath]);
  } catch (error) {   // a trap or an abort: the engine's own fault, not the deck's
    broke = `nec2c broke down: ${error && error.message ? error.message : error}`;
  }
  const output = engine.FS.analyzePath(outputPath).exists
    ? engine.FS.readFile(outputPath, { encoding: "utf8" }) : "";
  return { status, output, broke, diagnostics };
}

// The output of the refinement's run of `deck`, whose own output is `output`; "" for none.
async function refinedOutputOf(deck, output, figures) {
  // the figures' maxima found by a second run, as rhombic-calc model finds them
  const finer = await refinementDeckOf(deck, output, figures);
  const refined = finer ? await necRun(finer) : null;
  return refined && refined.status === 0 ? refined.output : "";
}

async function runDeck(id, deck, figures) {
  postMessage({ id, state: "running" });
  const started = performance.now();
  const { status, output, broke, diagnostics } = await necRun(deck);
  if (status === 0) {
    if (!figures) return { id, status, output, elapsedMs: performance.now() - started };
    const refinedOutput = await refinedOutputOf(deck, output, figures);
    // with the convergence, the denser decks' runs; one that fails gives no figures
    let denser = null;
    if (figures.denser) {
      denser = [];
      for (const denserDeck of figures.denser) {
        const run = await necRun(String(denserDeck));
        denser.push(run.status === 0
          ? { output: run.output, refinedOutput: await refinedOutputOf(denserDeck, run.output, figures) }
          : { output: "", refinedOutput: "" });
      }
    }
    return { id, status, output, refinedOutput, denserOutputs: denser,
             elapsedMs: performance.now() - started,
             figures: await figuresOf(output, refinedOutput, figures, denser) };
  }
  return { id, status, output, elapsedMs: performance.now() - started,
           error: broke ?? errorMessage(status, diagnostics, output) };
}

onmessage = (event) => {
  const { id, deck, figures } = event.data;
  runDeck(id, String(deck), figures).then(postMessage, (error) => {
    const reason = error && error.message ? error.message : error;
    postMessage({ id, status: null, output: "", elapsedMs: 0,
                  error: `the NEC engine did not load: ${reason}` });
  });
};
