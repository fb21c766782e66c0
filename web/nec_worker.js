// The NEC-2 engine's Web Worker: runs nec2c (nec2c.js, nec2c.wasm) on one input deck a
// message and answers with the text nec2c writes, so the page never waits on a model. Each
// deck gets a fresh instance of the compiled module: nothing of one run reaches the next.
//
//   to the worker:    { id, deck, figures }               deck: the input deck's text;
//                         figures, if any: { terminated, title } to read the output into
//                         the panel's figures and plots (rhombic_model.js, the model code
//                         of rhombic-calc), for a deck of the page terminated or not
//   from the worker:  { id, state: "running" }            nec2c has started on the deck
//                     { id, status: 0, output, elapsedMs, figures }  nec2c ended well;
//                         figures: { json, azimuthSvg, elevationSvg, patternCsv } when
//                         asked for, the pattern as rhombic-calc pattern writes it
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

async function figuresOf(output, { terminated, title }) {
  const code = await modelCode();
  const outputAt = copiedIn(code, output);
  const titleAt = copiedIn(code, String(title ?? ""));
  try {
    return {
      json: code.UTF8ToString(code._rhombicModel(outputAt, terminated ? 1 : 0, titleAt)),
      azimuthSvg: code.UTF8ToString(code._rhombicModelPlot(0)),
      elevationSvg: code.UTF8ToString(code._rhombicModelPlot(1)),
      patternCsv: code.UTF8ToString(code._rhombicModelPlot(2)),
    };
  } finally {
    code._free(outputAt);
    code._free(titleAt);
  }
}

async function runDeck(id, deck, figures) {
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
  postMessage({ id, state: "running" });
  const started = performance.now();
  let status = null;
  let broke = null;
  try {
    status = engine.callMain(["-i", deckPath, "-o", outputPath]);
  } catch (error) {   // a trap or an abort: the engine's own fault, not the deck's
    broke = `nec2c broke down: ${error && error.message ? error.message : error}`;
  }
  const elapsedMs = performance.now() - started;
  const output = engine.FS.analyzePath(outputPath).exists
    ? engine.FS.readFile(outputPath, { encoding: "utf8" }) : "";
  if (status === 0) {
    return figures ? { id, status, output, elapsedMs, figures: await figuresOf(output, figures) }
                   : { id, status, output, elapsedMs };
  }
  return { id, status, output, elapsedMs,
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
