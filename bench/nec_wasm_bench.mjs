// The page's nec2c (WebAssembly, in a Web Worker, headless Chromium) beside Debian's native
// nec2c on the same deck: the 31-quarter-wave rhombus for 14.2 MHz in a 150 x 400 m site, as
// rhombic-calc writes it (its radiation pattern card included). Also the bytes the engine adds
// to the page. Reports figures; never passes or fails.
//
//   node bench/nec_wasm_bench.mjs PAGE_DIR RHOMBIC_CALC [--quick]
//     (scripts/bench-nec-wasm builds both and runs it)
//
// - native: nec2c started on the deck until it exits, wall clock, median over the runs, taking
//   turns with the page's;
// - page, first deck: from run() to its answer on a new engine: the worker's start, the
//   engine's fetch and compile, and the model;
// - page, later decks: from run() to the answer (a fresh instance each, the compiled module
//   kept), and nec2c's own part of it, main to exit, medians over the runs;
// - size: the engine's files as served and as gzip -9 would send them.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { gzipSync } from "node:zlib";
import { findOnPath, launchChromium, servePage } from "../tests/web/page_support.mjs";

const [pageDir, calc] = process.argv.slice(2);
const quick = process.argv.includes("--quick");
if (!pageDir || !calc) {
  console.error("usage: node bench/nec_wasm_bench.mjs PAGE_DIR RHOMBIC_CALC [--quick]");
  process.exit(2);
}
const runs = quick ? 2 : 10;
const engineFiles = ["nec2c.js", "nec2c.wasm", "nec_worker.js", "nec_engine.js"];

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const deck = execFileSync(calc, ["nec", "--frequency", "14.2", "--max-width", "150",
                                 "--max-length", "400"]).toString();

// One run of Debian's nec2c on the deck in `folder`, wall clock in ms.
function nativeRunMs(folder) {
  const started = performance.now();
  const ended = spawnSync(findOnPath("nec2c"), ["-i", "deck.nec", "-o", "deck.out"],
                          { cwd: folder });
  if (ended.status !== 0) throw new Error(`nec2c ended with ${ended.status}`);
  return performance.now() - started;
}

// One run of the deck on the page's engine: { wholeMs, engineMs }.
function pageRun(page) {
  return page.evaluate(async (deck) => {
    const started = performance.now();
    const { elapsedMs } = await window.engine.run(deck);
    return { wholeMs: performance.now() - started, engineMs: elapsedMs };
  }, deck);
}

// The two take turns, run by run, so that both see the same load of a shared machine.
const folder = mkdtempSync(path.join(tmpdir(), "nec2c-bench-"));
const server = await servePage(pageDir);
const browser = await launchChromium();
const native = [];
const later = [];
let first;
try {
  writeFileSync(path.join(folder, "deck.nec"), deck);
  const page = await browser.newPage();
  page.setDefaultTimeout(300000);
  await page.goto(server.url);
  await page.addScriptTag({ url: "nec_engine.js" });
  await page.evaluate(() => { window.engine = new NecEngine(); });
  first = await pageRun(page);
  for (let run = 0; run < runs; ++run) {
    native.push(nativeRunMs(folder));
    later.push(await pageRun(page));
  }
} finally {
  await browser.close();
  await server.close();
  rmSync(folder, { recursive: true, force: true });
}
const nativeMedian = median(native);
const wholeMedian = median(later.map((run) => run.wholeMs));
const engineMedian = median(later.map((run) => run.engineMs));

const line = (label, value, note = "") =>
  console.log(`    ${label.padEnd(46)}${String(value).padStart(10)}   ${note}`);
console.log(`nec2c on the 14.2 MHz deck (31 quarter waves, RP card as written), ${runs} runs each`);
line("native nec2c, median (ms)", nativeMedian.toFixed(0));
line("page, first deck of a new engine (ms)", first.wholeMs.toFixed(0),
     `nec2c itself ${first.engineMs.toFixed(0)}`);
line("page, later decks, median (ms)", wholeMedian.toFixed(0),
     `${(wholeMedian / nativeMedian).toFixed(2)} x native`);
line("  of which nec2c itself, median (ms)", engineMedian.toFixed(0),
     `${(engineMedian / nativeMedian).toFixed(2)} x native`);
let total = 0;
let zipped = 0;
for (const name of engineFiles) {
  const bytes = readFileSync(path.join(pageDir, name));
  const gzip = gzipSync(bytes, { level: 9 }).length;
  total += bytes.length;
  zipped += gzip;
  line(`${name}, bytes / gzip -9`, bytes.length, String(gzip));
}
line("the engine's files, bytes / gzip -9", total, String(zipped));
