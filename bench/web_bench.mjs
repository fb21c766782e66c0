// What the web page costs the user, beside the floor: a page that loads xterm.js alone and
// writes the start screen's text into it (bench/web_floor.html). Reports figures; never passes
// or fails. Both pages are served from 127.0.0.1 and shown in headless Chromium.
//
//   node bench/web_bench.mjs PAGE_DIR [--quick]     (scripts/bench-web builds and runs it)
//
// - first screen: from the start of the navigation to the start question standing in the
//   page's DOM (the text a reader sees), median over the loads;
// - key echo: from the digit's keydown to the digit standing in the DOM, at the frequency
//   prompt (the floor: at its cursor); the two pages take turns, digit by digit;
// - idle: over 10 s at the start question, the CPU time of the page's process (the renderer)
//   and of the whole browser, and the page's main-thread task time;
// - size: every file the page loads, as served and as gzip -9 would send it.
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
const loads = quick ? 3 : 20;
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

// CPU time (ms) so far of the browser's processes: all of them, and the renderers (the
// pages' own processes).
async function browserCpu(browserSession) {
  const { processInfo } = await browserSession.send("SystemInfo.getProcessInfo");
  let allMs = 0;
  let rendererMs = 0;
  for (const info of processInfo) {
    allMs += info.cpuTime * 1000;
    if (info.type === "renderer") rendererMs += info.cpuTime * 1000;
  }
  return { allMs, rendererMs };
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
  return { allMs: after.allMs - before.allMs, rendererMs: after.rendererMs - before.rendererMs,
           taskMs: tasksAfter - tasksBefore };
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

// The floor is served from a folder of its own: its page and the page's xterm files.
const floorDir = mkdtempSync(path.join(tmpdir(), "rhombic-floor-"));
copyFileSync(path.join(here, "web_floor.html"), path.join(floorDir, "index.html"));
for (const name of ["xterm.js", "xterm.css"]) {
  copyFileSync(path.join(pageDir, name), path.join(floorDir, name));
}
const pageServer = await servePage(pageDir);
const floorServer = await servePage(floorDir);
const browser = await launchChromium();
try {
  // Each run in a fresh tab, one tab at a time for the idle figures.
  const results = { page: {}, floor: {} };
  const browserSession = await browser.newBrowserCDPSession();
  for (const [which, url] of [["page", pageServer.url], ["floor", floorServer.url]]) {
    const tab = await openPage(browser, url);
    results[which].idle = await idle(tab, browserSession);
    await tab.page.close();
  }
  // An empty page, for what the browser does by itself.
  const blank = await openPage(browser, "about:blank");
  const blankIdle = await idle(blank, browserSession);
  await blank.page.close();

  const tabs = { page: await openPage(browser, pageServer.url),
                 floor: await openPage(browser, floorServer.url) };
  for (const which of ["page", "floor"]) results[which].firstScreens = [];
  for (let n = 0; n < loads; ++n) {
    for (const which of ["page", "floor"]) {
      results[which].firstScreens.push(await firstScreen(tabs[which]));
    }
  }

  // The page at its frequency prompt; the floor echoes at its cursor.
  await tabs.page.page.keyboard.press("n");
  await tabs.page.page.waitForFunction((prompt) =>
    document.querySelector(".xterm-rows").textContent.replace(/\u00a0/g, " ").includes(prompt),
    frequencyPrompt);
  for (const which of ["page", "floor"]) results[which].echoes = [];
  let typed = "";
  for (let n = 0; n < digits; ++n) {
    const digit = String((n % 9) + 1);
    typed += digit;
    for (const which of ["page", "floor"]) {
      const expect = which === "page" ? frequencyPrompt + typed : typed;
      const page = tabs[which].page;
      await page.bringToFront();
      results[which].echoes.push(await echo(page, digit, expect));
    }
    if (typed.length === 25) {   // empty the line again, unmeasured
      for (const which of ["page", "floor"]) {
        const page = tabs[which].page;
        await page.bringToFront();
        for (let k = 0; k < 25; ++k) await page.keyboard.press("Backspace");
      }
      typed = "";
      for (const which of ["page", "floor"]) {
        const prefix = which === "page" ? frequencyPrompt : "";
        await tabs[which].page.waitForFunction((text) =>
          !document.querySelector(".xterm-rows").textContent.replace(/\u00a0/g, " ")
            .includes(text), prefix + "1");
      }
    }
  }

  const loaded = ["index.html", "xterm.css", "xterm.js", "rhombic.js", "rhombic_page.js",
                  "rhombic.wasm"];
  const pageSize = sizes(pageDir, loaded);
  const floorSize = sizes(floorDir, ["index.html", "xterm.css", "xterm.js"]);

  const row = (label, page, floor, target) =>
    console.log(label.padEnd(46) + String(page).padStart(10) + String(floor).padStart(11) +
                "   " + target);
  const ms = (value) => value.toFixed(1);
  console.log(`web page bench (${loads} loads, ${digits} echoed digits, ${idleMs / 1000} s idle)`);
  row("", "page", "floor", "target");
  const firstPage = median(results.page.firstScreens);
  const firstFloor = median(results.floor.firstScreens);
  row("first screen from navigation, median (ms)", ms(firstPage), ms(firstFloor),
      `<= 1.5 x floor = ${ms(1.5 * firstFloor)}`);
  const echoPage = median(results.page.echoes);
  const echoFloor = median(results.floor.echoes);
  row("key echo latency, median (ms)", ms(echoPage), ms(echoFloor),
      `<= 1.5 x floor = ${ms(1.5 * echoFloor)}`);
  const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
  row("key echo latency, mean (ms)", ms(mean(results.page.echoes)),
      ms(mean(results.floor.echoes)), "");
  row("key echo latency, 90th percentile (ms)", ms(percentile90(results.page.echoes)),
      ms(percentile90(results.floor.echoes)), "");
  row(`idle ${idleMs / 1000} s at the question: page's process CPU (ms)`,
      ms(results.page.idle.rendererMs), ms(results.floor.idle.rendererMs), "0");
  row("  page main-thread tasks (ms)", ms(results.page.idle.taskMs),
      ms(results.floor.idle.taskMs), "0");
  row("  all the browser's processes, CPU (ms)", ms(results.page.idle.allMs),
      ms(results.floor.idle.allMs), "");
  console.log(`  (an empty page meanwhile: its process ${ms(blankIdle.rendererMs)} ms, ` +
              `main-thread tasks ${ms(blankIdle.taskMs)} ms, the browser ${ms(blankIdle.allMs)} ms)`);
  row("files loaded, total (bytes)", pageSize.total, floorSize.total, "< 1 MB");
  row("files loaded, gzip -9 (bytes)", pageSize.gzipped, floorSize.gzipped, "< 300 kB");
} finally {
  await browser.close();
  await pageServer.close();
  await floorServer.close();
  rmSync(floorDir, { recursive: true, force: true });
}
