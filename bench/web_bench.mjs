// What the web page costs the user, beside the floor: a page that loads xterm.js alone and
// writes the start screen's text into it (bench/web_floor.html). Reports figures; never passes
// or fails. Both pages are served from 127.0.0.1 and shown in headless Chromium.
//
//   node bench/web_bench.mjs PAGE_DIR [--quick] [--calc RHOMBIC_CALC]
//   (scripts/bench-web builds both and runs it)
//
// - first screen: from the start of the navigation to the start question standing in the
//   page's DOM (the text a reader sees), median over the loads;
// - key echo: from the digit's keydown to the digit standing in the DOM, at the frequency
//   prompt (the floor: at its cursor); the two pages take turns, digit by digit; once drawn
//   on 60 Hz frames and once with frames unlimited;
// - key echo while a model runs: the page at its frequency prompt while its NEC engine's
//   worker models the panel's deck (31 quarter waves, the default pattern) over and over,
//   taking turns with the page at rest, digit by digit;
// - key echo while the optimizer runs: the same, with the page's optimizer (its search worker
//   and its pool of NEC engines, as the panel's button starts it) searching the worked case
//   over and over;
// - optimizer wall time: the page's optimizer alone on the worked case (as many engines as
//   the browser reports processors), against rhombic-calc optimize --jobs with the same
//   number of engines on the same machine in the same run, taking turns (with --calc PATH);
// - idle: over 10 s at the start question, the page's main-thread task time and the CPU time
//   of all the browser's processes, beside an empty page;
// - size: every file the page loads, as served and as gzip -9 would send it.
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { gzipSync } from "node:zlib";
import { fileURLToPath } from "node:url";
import { launchChromium, servePage } from "../tests/web/page_support.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = process.argv[2];
const quick = process.argv.includes("--quick");
if (!pageDir) {
  console.error("usage: node bench/web_bench.mjs PAGE_DIR [--quick]");
  process.exit(2);
}
const calcAt = process.argv.indexOf("--calc");
const calc = calcAt > 0 ? process.argv[calcAt + 1] : null;
const loads = quick ? 3 : 20;
const searchTurns = quick ? 1 : 3;
const digits = quick ? 25 : 200;
const idleMs = quick ? 1000 : 10000;

const startQuestion = "Do you want to terminate the end of antenna < Y / N >";
const frequencyPrompt = "What frequensy in MHz do you want to use? ";

// Installed before any script of the page: notes when the DOM first shows the start question,
// and when it shows the text the bench waits for after a keydown.
function watchTheScreen() {
  const bench = { firstScreenMs: 0, keyAt: 0, seenAt: 0, expect: null, question: "" };
  window.__bench = bench;
  document.addEventListener("keydown", () => { bench.keyAt = performance.now(); }, true);
  new MutationObserver(() => {
    const rows = document.querySelector(".xterm-rows");
    if (!rows) return;
    const text = rows.textContent.replace(/\u00a0/g, " ");
    if (!bench.firstScreenMs && bench.question && text.includes(bench.question)) {
      bench.firstScreenMs = performance.now();
    }
    if (bench.expect !== null && text.includes(bench.expect)) {
      bench.seenAt = performance.now();
      bench.expect = null;
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

async function openPage(browser, url) {
  const page = await browser.newPage({ viewport: { width: 1000, height: 700 } });
  await page.addInitScript(`(${watchTheScreen})(); window.__bench.question = ${JSON.stringify(startQuestion)};`);
  return { page, url };
}

async function firstScreen({ page, url }) {
  await page.goto(url);
  await page.waitForFunction(() => window.__bench.firstScreenMs > 0, null, { timeout: 30000 });
  return page.evaluate(() => window.__bench.firstScreenMs);
}

// Types one key and gives the time until `expect` stands in the DOM. The page draws on the
// display's frames, so the key is sent at a random moment of a frame (60 Hz): otherwise the
// turns fall into step with the frames and one page is always luckier than the other.
async function echo(page, key, expect) {
  await page.evaluate((text) => { window.__bench.expect = text; }, expect);
  await new Promise((resolve) => setTimeout(resolve, Math.random() * 1000 / 60));
  await page.keyboard.press(key);
  await page.waitForFunction(() => window.__bench.expect === null, null, { timeout: 30000, polling: 1 });
  return page.evaluate(() => window.__bench.seenAt - window.__bench.keyAt);
}

// CPU time (ms) so far of all the browser's processes (in steps of 10 ms).
async function browserCpu(browserSession) {
  const { processInfo } = await browserSession.send("SystemInfo.getProcessInfo");
  return processInfo.reduce((sum, info) => sum + info.cpuTime * 1000, 0);
}

async function idle({ page, url }, browserSession) {
  if (url === "about:blank") {
    await page.goto(url);
  } else {
    await firstScreen({ page, url });
  }
  const session = await page.context().newCDPSession(page);
  await session.send("Performance.enable");
  await page.waitForTimeout(500);   // let the load settle first
  const taskTime = async () => (await session.send("Performance.getMetrics")).metrics
    .find((m) => m.name === "TaskDuration").value * 1000;
  const before = await browserCpu(browserSession);
  const tasksBefore = await taskTime();
  await new Promise((resolve) => setTimeout(resolve, idleMs));
  const tasksAfter = await taskTime();
  const after = await browserCpu(browserSession);
  await session.detach();
  return { allMs: after - before, taskMs: tasksAfter - tasksBefore };
}

function sizes(dir, names) {
  let total = 0;
  let gzipped = 0;
  for (const name of names) {
    const bytes = readFileSync(path.join(dir, name));
    total += bytes.length;
    gzipped += gzipSync(bytes, { level: 9 }).length;
  }
  return { total, gzipped };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile90 = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length * 0.9)];

// Both pages at their first screens in turn, `loads` times each.
async function firstScreens(browser, urls) {
  const tabs = {};
  const times = {};
  for (const which of ["page", "floor"]) {
    tabs[which] = await openPage(browser, urls[which]);
    times[which] = [];
  }
  for (let n = 0; n < loads; ++n) {
    for (const which of ["page", "floor"]) times[which].push(await firstScreen(tabs[which]));
  }
  for (const which of ["page", "floor"]) await tabs[which].page.close();
  return times;
}

async function atFrequencyPrompt(page) {
  await page.keyboard.press("n");
  await page.waitForFunction((prompt) =>
    document.querySelector(".xterm-rows").textContent.replace(/\u00a0/g, " ").includes(prompt),
    frequencyPrompt);
}

// The page at its frequency prompt with its NEC engine modelling the worked case's deck, as
// the panel has it, again and again until the page closes.
async function modelling(page) {
  for (const key of ["n", ..."14.2", "Enter", ..."150", "Enter", ..."400", "Enter"]) {
    await page.keyboard.press(key);
  }
  await page.waitForFunction(() => window.rhombicPage.panel.texts?.deck, null, { timeout: 30000 });
  await page.evaluate(() => {
    const deck = window.rhombicPage.panel.texts.deck;
    const engine = new NecEngine();
    window.__bench.models = 0;
    window.__bench.modelling = false;
    const again = () => engine.run(deck, { figures: { terminated: true, title: "" },
                                           onRunning: () => { window.__bench.modelling = true; } })
      .then(() => { window.__bench.models += 1; again(); });
    again();
  });
  await page.waitForFunction(() => window.__bench.modelling, null, { timeout: 30000 });
  await page.keyboard.press("y");   // a new calculation; the bench's own engine keeps going
  await page.waitForFunction((prompt) =>
    document.querySelector(".xterm-rows").textContent.replace(/\u00a0/g, " ").includes(prompt),
    frequencyPrompt);
}

// The page at its frequency prompt with the panel's optimizer searching the worked case (14.2
// MHz on 150 x 400 m, the defaults, the axis at 10 degrees) again and again.
async function optimizing(page) {
  await atFrequencyPrompt(page);
  await page.evaluate(() => {
    const optimizer = new RhombicOptimizer({ engines: RhombicOptimizer.defaultEngines() });
    const inputs = { frequencyMHz: 14.2, maxWidthM: 150, maxLengthM: 400, heightM: 0,
                     heightGiven: 0, ground: -1, terminated: -1, goal: 0, elevationDeg: 10 };
    window.__bench.models = 0;   // quick runs
    window.__bench.searches = 0;
    window.__bench.engines = RhombicOptimizer.defaultEngines();
    const again = () => optimizer.run(inputs, ({ done }) => { window.__bench.progress = done; })
      .then(({ runs }) => { window.__bench.models += runs; window.__bench.searches += 1; again(); });
    again();
  });
  await page.waitForFunction(() => window.__bench.progress > 0, null, { timeout: 60000 });
}

// Echo latencies of `digits` digits typed into each page in turn, digit by digit: the page at
// its frequency prompt, the floor at its cursor; or, with `background` ("model" or
// "optimizer"), the page with a model or the optimizer running and the page at rest, each at
// its frequency prompt.
async function echoes(browser, urls, background = null) {
  const whileModelling = background !== null;
  const tabs = {};
  const times = {};
  const tabUrls = whileModelling ? { page: urls.page, floor: urls.page } : urls;
  for (const which of ["page", "floor"]) {
    tabs[which] = await openPage(browser, tabUrls[which]);
    await firstScreen(tabs[which]);
    times[which] = [];
  }
  if (whileModelling) {
    await (background === "model" ? modelling : optimizing)(tabs.page.page);
    await atFrequencyPrompt(tabs.floor.page);
  } else {
    await atFrequencyPrompt(tabs.page.page);
  }
  const prefix = whileModelling ? { page: frequencyPrompt, floor: frequencyPrompt }
                                : { page: frequencyPrompt, floor: "" };
  let typed = "";
  for (let n = 0; n < digits; ++n) {
    const digit = String((n % 9) + 1);
    typed += digit;
    for (const which of ["page", "floor"]) {
      await tabs[which].page.bringToFront();
      times[which].push(await echo(tabs[which].page, digit, prefix[which] + typed));
    }
    if (typed.length === 25) {   // empty the line again, unmeasured
      for (const which of ["page", "floor"]) {
        const page = tabs[which].page;
        await page.bringToFront();
        for (let k = 0; k < 25; ++k) await page.keyboard.press("Backspace");
        await page.waitForFunction((text) =>
          !document.querySelector(".xterm-rows").textContent.replace(/\u00a0/g, " ")
            .includes(text), prefix[which] + "1");
      }
      typed = "";
    }
  }
  if (whileModelling) {
    Object.assign(times, await tabs.page.page.evaluate(() => ({
      models: window.__bench.models + (window.__bench.progress ?? 0),
      searches: window.__bench.searches, engines: window.__bench.engines })));
  }
  for (const which of ["page", "floor"]) await tabs[which].page.close();
  return times;
}

// The page's optimizer alone on the worked case, from the button's run to its result, and
// rhombic-calc optimize with as many engines, taking turns `searchTurns` times: wall times in
// ms, the engine count and the runs of each search.
async function searchTimes(browser) {
  const tab = await openPage(browser, urls.page);
  await firstScreen(tab);
  const times = { page: [], calc: [], engines: 0, runs: 0, busy: [] };
  for (let turn = 0; turn < searchTurns; ++turn) {
    const search = await tab.page.evaluate(async () => {
      const engines = RhombicOptimizer.defaultEngines();
      const optimizer = new RhombicOptimizer({ engines });
      const inputs = { frequencyMHz: 14.2, maxWidthM: 150, maxLengthM: 400, heightM: 0,
                       heightGiven: 0, ground: -1, terminated: -1, goal: 0, elevationDeg: 10 };
      const started = performance.now();
      const { runs, engineMs } = await optimizer.run(inputs, () => {});
      const ms = performance.now() - started;
      return { ms, engines, runs, busy: engineMs / (engines * ms) };
    });
    times.page.push(search.ms);
    times.engines = search.engines;
    times.runs = search.runs;
    times.busy.push(search.busy);
    if (!calc) continue;
    const started = performance.now();
    const run = spawnSync(calc, ["optimize", "--frequency", "14.2", "--max-width", "150",
                                 "--max-length", "400", "--jobs", String(search.engines),
                                 "--format", "json"]);
    times.calc.push(performance.now() - started);
    if (run.status !== 0) throw new Error(`rhombic-calc optimize: ${run.stderr}`);
  }
  await tab.page.close();
  return times;
}

// Each page alone in the browser, waiting at its first screen; then an empty page.
async function idles(browser, urls) {
  const session = await browser.newBrowserCDPSession();
  const figures = {};
  for (const [which, url] of [["page", urls.page], ["floor", urls.floor], ["blank", "about:blank"]]) {
    const tab = await openPage(browser, url);
    figures[which] = await idle(tab, session);
    await tab.page.close();
  }
  await session.detach();
  return figures;
}

// The floor is served from a folder of its own: its page and the page's xterm files.
const floorDir = mkdtempSync(path.join(tmpdir(), "rhombic-floor-"));
copyFileSync(path.join(here, "web_floor.html"), path.join(floorDir, "index.html"));
for (const name of ["xterm.js", "xterm.css"]) {
  copyFileSync(path.join(pageDir, name), path.join(floorDir, name));
}
const pageServer = await servePage(pageDir);
const floorServer = await servePage(floorDir);
const urls = { page: pageServer.url, floor: floorServer.url };
// A browser that draws on a 60 Hz display's frames, as people see it; and one that draws
// as soon as there is something to draw, which shows the work of an echo without the wait
// for the next frame.
const browser = await launchChromium();
const unlimited = await launchChromium(["--disable-gpu-vsync", "--disable-frame-rate-limit"]);
try {
  const idle10 = await idles(browser, urls);
  const first = await firstScreens(browser, urls);
  const framed = await echoes(browser, urls);
  const unframed = await echoes(unlimited, urls);
  const modelled = await echoes(browser, urls, "model");
  const optimized = await echoes(browser, urls, "optimizer");
  const searched = await searchTimes(browser);

  const loaded = ["index.html", "xterm.css", "page.css", "xterm.js", "rhombic.js",
                  "nec_engine.js", "optimizer.js", "panel.js", "rhombic_page.js",
                  "rhombic.wasm"];
  // what the panel's first model adds: the worker, its engine and the model code
  const modelFiles = ["nec_worker.js", "nec2c.js", "nec2c.wasm", "rhombic_model.js",
                      "rhombic_model.wasm"];
  const withModel = sizes(pageDir, [...loaded, ...modelFiles]);
  const pageSize = sizes(pageDir, loaded);
  const floorSize = sizes(floorDir, ["index.html", "xterm.css", "xterm.js"]);

  const row = (label, page, floor, target = "") =>
    console.log(label.padEnd(48) + String(page).padStart(9) + String(floor).padStart(10) +
                "   " + target);
  const ms = (value) => value.toFixed(1);
  const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
  const within = (floor) => `<= 1.5 x floor = ${ms(1.5 * floor)}`;
  console.log(`web page bench (${loads} loads, ${digits} echoed digits, ${idleMs / 1000} s idle)`);
  row("", "page", "floor", "target");
  const firstPage = median(first.page);
  const firstFloor = median(first.floor);
  row("first screen from navigation, median (ms)", ms(firstPage), ms(firstFloor),
      within(firstFloor));
  for (const [label, times] of [["60 Hz frames", framed], ["frames unlimited", unframed]]) {
    row(`key echo latency, ${label}: median (ms)`, ms(median(times.page)),
        ms(median(times.floor)), within(median(times.floor)));
    row("  mean (ms)", ms(mean(times.page)), ms(mean(times.floor)));
    row("  90th percentile (ms)", ms(percentile90(times.page)), ms(percentile90(times.floor)));
  }
  row("key echo while a model runs, 60 Hz: median (ms)", ms(median(modelled.page)),
      ms(median(modelled.floor)), `<= 1.5 x at rest = ${ms(1.5 * median(modelled.floor))}`);
  row("  90th percentile (ms)", ms(percentile90(modelled.page)),
      ms(percentile90(modelled.floor)));
  console.log(`  (the right-hand column: the page at rest; ${modelled.models} models ran meanwhile)`);
  row("key echo while optimizing, 60 Hz: median (ms)", ms(median(optimized.page)),
      ms(median(optimized.floor)), `<= 1.5 x at rest = ${ms(1.5 * median(optimized.floor))}`);
  row("  90th percentile (ms)", ms(percentile90(optimized.page)),
      ms(percentile90(optimized.floor)));
  console.log(`  (the page at rest on the right; ${optimized.engines} engines ran about ` +
              `${optimized.models} quick runs meanwhile, ${optimized.searches} searches ended)`);
  const calcSearch = searched.calc.length > 0 ? ms(median(searched.calc)) : "-";
  row("optimizer wall time, worked case: median (ms)", ms(median(searched.page)), calcSearch,
      searched.calc.length > 0 ? `<= 2 x rhombic-calc = ${ms(2 * median(searched.calc))}`
                               : "(no --calc)");
  console.log(`  (right: rhombic-calc optimize --jobs ${searched.engines}; ${searched.engines} ` +
              `engines each, ${searched.runs} quick runs in the page's search, ` +
              `${searchTurns} turns each; page ${searched.page.map(ms).join(", ")}; ` +
              `rhombic-calc ${searched.calc.map(ms).join(", ")})`);
  console.log("  (the page's engines busy running nec2c: " +
              `${searched.busy.map((share) => `${(100 * share).toFixed(0)} %`).join(", ")} ` +
              "of engines x wall time)");
  row(`idle ${idleMs / 1000} s at the question: main-thread tasks (ms)`,
      ms(idle10.page.taskMs), ms(idle10.floor.taskMs), "0");
  row("  CPU of all the browser's processes (ms)", ms(idle10.page.allMs), ms(idle10.floor.allMs));
  console.log(`  (an empty page meanwhile: main-thread tasks ${ms(idle10.blank.taskMs)} ms, ` +
              `the browser ${ms(idle10.blank.allMs)} ms)`);
  row("files loaded, total (bytes)", pageSize.total, floorSize.total, "< 1 MB");
  row("files loaded, gzip -9 (bytes)", pageSize.gzipped, floorSize.gzipped, "< 300 kB");
  row("  with the panel's first model, total (bytes)", withModel.total, "");
  row("  with the panel's first model, gzip -9 (bytes)", withModel.gzipped, "");
} finally {
  await browser.close();
  await unlimited.close();
  await pageServer.close();
  await floorServer.close();
  rmSync(floorDir, { recursive: true, force: true });
}
