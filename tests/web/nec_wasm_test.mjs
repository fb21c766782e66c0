// The page's NEC-2 engine (nec2c in WebAssembly, in a Web Worker) in headless Chromium: the
// decks that rhombic-calc writes give the output of the native nec2c, a run can be cancelled
// and the engine runs again after it, and nec2c's errors come back as messages.
//
// node --test tests/web/nec_wasm_test.mjs, with
//   RHOMBIC_PAGE_DIR  the built page (build/web/page)
//   RHOMBIC_CALC      the native rhombic-calc (build/default/rhombic-calc)
// and Debian's nec2c on PATH. Server and browser are closed at the end, however the tests went.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { findOnPath, launchChromium, servePage } from "./page_support.mjs";

const pageDir = process.env.RHOMBIC_PAGE_DIR;
const calc = process.env.RHOMBIC_CALC;
assert.ok(pageDir && calc, "set RHOMBIC_PAGE_DIR and RHOMBIC_CALC");
const patienceMs = 120000;   // generous: the 28.5 MHz deck takes seconds, and the machine is shared

function deckFor(frequencyMHz) {
  return execFileSync(calc, ["nec", "--frequency", frequencyMHz, "--max-width", "150",
                             "--max-length", "400"]).toString();
}

function nativeOutput(deck) {
  const folder = mkdtempSync(path.join(tmpdir(), "nec2c-"));
  try {
    writeFileSync(path.join(folder, "deck.nec"), deck);
    execFileSync(findOnPath("nec2c"), ["-i", "deck.nec", "-o", "deck.out"], { cwd: folder });
    return readFileSync(path.join(folder, "deck.out"), "latin1");
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The page's nec2c is Debian's source built by emscripten, so it prints what the native one
// prints except in two places. Its clock is not the process's: the timing lines read 0 msec.
// And its libm (musl's) and complex multiply and divide (LLVM's) differ from glibc's and
// GCC's in the last bit now and then, which shows in the last printed digits of the radiation
// pattern table, mostly in the field of the cross-polarised component, 160 dB down (a native
// nec2c built on musl with LLVM's runtime prints what the page's does). Each column of a
// pattern row has its allowance; all else must match byte for byte.
const patternColumns = [
  { name: "theta", absolute: 0 }, { name: "phi", absolute: 0 },
  { name: "vertical dB", absolute: 0.01 }, { name: "horizontal dB", absolute: 0.01 },
  { name: "total dB", absolute: 0.01 }, { name: "axial ratio", absolute: 0.0001 },
  { name: "tilt", absolute: 0.01 },
  { name: "E(theta) magnitude", relative: 0.002 }, { name: "E(theta) phase", absolute: 0.2 },
  { name: "E(phi) magnitude", relative: 0.002 }, { name: "E(phi) phase", absolute: 0.2 },
];
const senseWords = new Set(["LINEAR", "LEFT", "RIGHT"]);

// "   90.00  0.00 ... LINEAR  1.9008E-10 ..." -> { sense: "LINEAR", figures: [90, 0, ...] }
function patternRow(line) {
  const words = line.trim().split(/\s+/);
  const sense = words.length === 12 && senseWords.has(words[7]) ? words.splice(7, 1)[0] : "";
  return { sense, figures: words.map(Number) };
}

// The differences between the page's output and the native one beyond the allowances, as
// lines for a failure message; none when they agree.
function differences(page, native) {
  const timing = (line) => line.replace(/\d+ msec/g, "- msec");
  const pageLines = page.split("\n");
  const nativeLines = native.split("\n");
  const found = [];
  if (pageLines.length !== nativeLines.length) {
    found.push(`${pageLines.length} lines, native ${nativeLines.length}`);
  }
  let patternRows = false;   // within the rows of a radiation pattern table?
  for (let at = 0; at < Math.min(pageLines.length, nativeLines.length); ++at) {
    const [ours, theirs] = [pageLines[at], nativeLines[at]];
    if (/^\s*DEGREES\s+DEGREES/.test(theirs)) patternRows = true;   // the table's last heading
    else if (theirs.trim() === "") patternRows = false;
    if (timing(ours) === timing(theirs)) continue;
    const where = `line ${at + 1}:\n  page   ${ours}\n  native ${theirs}`;
    if (!patternRows) {
      found.push(where);
      continue;
    }
    const [a, b] = [patternRow(ours), patternRow(theirs)];
    if (a.sense !== b.sense || a.figures.length !== patternColumns.length ||
        b.figures.length !== patternColumns.length) {
      found.push(where);
      continue;
    }
    patternColumns.forEach(({ name, absolute = 0, relative = 0 }, column) => {
      const [x, y] = [a.figures[column], b.figures[column]];
      if (!(Math.abs(x - y) <= Math.max(absolute, relative * Math.abs(y)))) {
        found.push(`${where}\n  ${name} differs by more than allowed`);
      }
    });
  }
  return found;
}

// Runs `deck` through a NecEngine of the page, cancelling it once nec2c has started when
// `cancel` is set; gives what the run came to, resolved or rejected, as plain data.
function runInPage(page, deck, { cancel = false, engine = "engine" } = {}) {
  return page.evaluate(async ({ deck, cancel, engine }) => {
    const chosen = window[engine];
    try {
      const onRunning = cancel ? () => chosen.cancel() : undefined;
      const result = await chosen.run(deck, { onRunning });
      return { ok: true, ...result };
    } catch (error) {
      return { ok: false, message: error.message, status: error.status, output: error.output,
               cancelled: error.cancelled };
    }
  }, { deck, cancel, engine });
}

describe("nec2c in the page's worker", () => {
  let server;
  let browser;
  let page;
  const requests = [];
  const decks = {};
  const native = {};

  before(async () => {
    for (const frequencyMHz of ["3.6", "14.2", "28.5"]) {
      decks[frequencyMHz] = deckFor(frequencyMHz);
      if (frequencyMHz !== "28.5") native[frequencyMHz] = nativeOutput(decks[frequencyMHz]);
    }
    server = await servePage(pageDir);
    browser = await launchChromium();
    page = await browser.newPage();
    page.setDefaultTimeout(patienceMs);
    page.on("request", (request) => requests.push(request.url()));
    page.on("pageerror", (error) => requests.push("page error: " + error.message));
    await page.goto(server.url);
    await page.addScriptTag({ url: "nec_engine.js" });
    await page.evaluate(() => {
      // Every worker the page makes, and whether it was terminated.
      const PageWorker = window.Worker;
      window.workersMade = [];
      window.Worker = class extends PageWorker {
        constructor(...options) {
          super(...options);
          this.terminated = false;
          window.workersMade.push(this);
        }
        terminate() {
          this.terminated = true;
          super.terminate();
        }
      };
      window.engine = new NecEngine();
      window.lostEngine = new NecEngine("no_such_worker.js");
    });
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test("gives the native nec2c's output for 14.2 MHz, and again after another deck", async () => {
    for (const frequencyMHz of ["14.2", "3.6"]) {
      const run = await runInPage(page, decks[frequencyMHz]);
      assert.ok(run.ok, `${frequencyMHz} MHz: ${run.message}`);
      assert.equal(run.status, 0);
      assert.ok(run.elapsedMs > 0);
      const found = differences(run.output, native[frequencyMHz]).slice(0, 5);
      assert.deepEqual(found, [], `${frequencyMHz} MHz:\n${found.join("\n")}`);
    }
  });

  test("cancels a running model, and runs the next deck on a fresh worker", async () => {
    const cancelled = await runInPage(page, decks["28.5"], { cancel: true });
    assert.equal(cancelled.ok, false);
    assert.equal(cancelled.cancelled, true);
    const workersBefore = await page.evaluate(() => window.workersMade.length);
    assert.ok(await page.evaluate(() => window.workersMade.at(-1).terminated));
    const next = await runInPage(page, decks["3.6"]);
    assert.ok(next.ok, next.message);
    assert.equal(await page.evaluate(() => window.workersMade.length), workersBefore + 1);
    assert.deepEqual(differences(next.output, native["3.6"]).slice(0, 5), []);
  });

  test("reports nec2c's errors as messages", async () => {
    const badTag = "CM one wire\nCE\nGW 1 5 0 0 0 0 0 1 0.001\nGE 0\n" +
                   "EX 0 9 9 0 1 0\nFR 0 1 0 0 14 0\nXQ\nEN\n";
    const cases = [
      { name: "an empty deck", deck: "", message: /^nec2c: Error reading input file - aborting$/ },
      { name: "a source on a tag that is missing", deck: badTag,
        message: /^NO SEGMENT HAS AN ITAG OF 9$/ },
    ];
    for (const { name, deck, message } of cases) {
      const run = await runInPage(page, deck);
      assert.equal(run.ok, false, name);
      assert.equal(run.cancelled, false, name);
      assert.notEqual(run.status, 0, name);
      assert.match(run.message, message, name);
    }
    const lost = await runInPage(page, "", { engine: "lostEngine" });
    assert.equal(lost.ok, false);
    assert.equal(lost.status, null);
    assert.match(lost.message, /^the NEC engine did not load/);
  });

  test("asks for nothing beyond the page's own files", () => {
    const own = new Set(["", ...readdirSync(pageDir)]);
    const beyond = requests.filter((url) => !url.startsWith(server.url) ||
                                            !own.has(url.slice(server.url.length)));
    assert.deepEqual(beyond, [server.url + "no_such_worker.js"]);
    assert.ok(server.served.includes("nec2c.wasm"));
  });
});
