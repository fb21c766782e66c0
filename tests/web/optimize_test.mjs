// The panel's optimizer in headless Chromium, on the worked case (14.2 MHz on 150 x 400 m,
// 20 m over average ground, terminated, the gain on the axis at 10 degrees): it finds the
// design that the same search finds natively with Debian's nec2c and that
// `rhombic-calc optimize` finds, whose deck and plan it offers; the best design's figures are
// `rhombic-calc model --side --leg-angle`'s; Cancel ends every worker of the search and gives
// the button back; the page asks for nothing beyond its own files meanwhile. A screenshot of
// the panel with the result goes to the artifacts.
//
// node --test tests/web/optimize_test.mjs, with
//   RHOMBIC_PAGE_DIR         the built page
//   RHOMBIC_CALC             the native rhombic-calc (build/default/rhombic-calc)
//   RHOMBIC_OPTIMIZE_NATIVE  the page's search run natively
//                            (build/default/tests/rhombic_page_optimize_native)
//   RHOMBIC_ARTIFACTS        where the screenshot goes
// and nec2c on PATH.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { beyondPageFiles, calcOnOutput, download, downloadOf, launchChromium, openOnTheDesign,
         plainSpelling, recordRequests, servePage } from "./page_support.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = process.env.RHOMBIC_PAGE_DIR;
const calc = process.env.RHOMBIC_CALC;
const optimizeNative = process.env.RHOMBIC_OPTIMIZE_NATIVE;
const artifacts = process.env.RHOMBIC_ARTIFACTS;
assert.ok(pageDir && calc && optimizeNative && artifacts,
          "set RHOMBIC_PAGE_DIR, RHOMBIC_CALC, RHOMBIC_OPTIMIZE_NATIVE and RHOMBIC_ARTIFACTS");
const patienceMs = 20000;        // generous: a slow machine may be busy with other builds
const searchPatienceMs = 600000; // about a hundred quick runs of nec2c in WebAssembly

const site = ["14.2", "150", "400"];
const steps = JSON.parse(readFileSync(path.join(here, "key_scripts.json"), "utf8"))
  .find((c) => c.name === "AntennaFitted").steps.join("");

// What rhombic-calc optimize finds, and the deck and plan it writes of it.
function calcOptimize() {
  const folder = mkdtempSync(path.join(tmpdir(), "rhombic-optimize-"));
  try {
    const deckFile = path.join(folder, "best.nec");
    const planFile = path.join(folder, "best.svg");
    const report = JSON.parse(execFileSync(calc, [
      "optimize", "--frequency", site[0], "--max-width", site[1], "--max-length", site[2],
      "--goal", "axis", "--elevation", "10", "--format", "json", "--deck", deckFile,
      "--plan", planFile]).toString());
    return { sideM: report.best.side_m, legAngleDeg: report.best.leg_angle_deg,
             goalDbi: report.search.goal_dbi, evaluations: report.search.evaluations,
             deck: readFileSync(deckFile, "utf8"), plan: readFileSync(planFile, "utf8") };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

function modelFigures(best) {
  return JSON.parse(execFileSync(calc, ["model", "--frequency", site[0], "--side",
                                        String(best.side_m), "--leg-angle",
                                        String(best.leg_angle_deg), "--format", "json"]));
}

// The workers of the page whose script is `name`.
function workersOf(page, name) {
  return page.workers().filter((worker) => worker.url().endsWith(`/${name}`)).length;
}

describe("the optimizer", () => {
  let server;
  let browser;
  let page;
  const requests = [];

  before(async () => {
    server = await servePage(pageDir);
    browser = await launchChromium();
    const context = await browser.newContext({ viewport: { width: 1400, height: 1400 },
                                               acceptDownloads: true });
    page = await context.newPage();
    recordRequests(page, requests);
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test("Cancel ends the search's workers and gives the button back", async () => {
    await openOnTheDesign(page, server.url, steps, patienceMs);
    const engines = workersOf(page, "nec_worker.js");
    await page.click("#optimize-button");
    assert.equal(await page.locator("#optimize-button").isDisabled(), true);
    await page.waitForFunction(() => {
      const bar = document.querySelector("#optimize-progress progress");
      return bar.hasAttribute("value") && bar.value > 0;
    }, null, { timeout: 3 * patienceMs, polling: 20 });
    assert.ok(workersOf(page, "optimizer_worker.js") === 1 &&
              workersOf(page, "nec_worker.js") > engines);
    await page.click("#optimize-cancel");
    await page.waitForFunction(() => window.rhombicPage.optimizer.workers() === 0 &&
                               !document.getElementById("optimize-button").disabled &&
                               document.getElementById("optimize-progress").hidden, null,
                               { timeout: patienceMs, polling: 20 });
    const deadline = Date.now() + patienceMs;
    while ((workersOf(page, "optimizer_worker.js") > 0 ||
            workersOf(page, "nec_worker.js") > engines) && Date.now() < deadline) {
      await page.waitForTimeout(50);
    }
    assert.equal(workersOf(page, "optimizer_worker.js"), 0);
    assert.equal(workersOf(page, "nec_worker.js"), engines);
    assert.match(await page.locator("#optimize-state").innerText(), /cancelled/);
    assert.equal(await page.locator("#optimize-result").isHidden(), true);
  });

  // The browser reporting `reported` processors (null: none): the search's pool has that
  // many engines, at least one, and the first batch keeps each of them running.
  for (const [reported, engines] of [[3, 3], [1, 1], [null, 1]]) {
    test(`the browser reporting ${reported ?? "no"} processor${reported === 1 ? "" : "s"}: ` +
         `${engines} ` +
         `engine${engines === 1 ? "" : "s"} run the batch`,
         async () => {
      const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
      try {
        await context.addInitScript(`Object.defineProperty(Navigator.prototype,
          "hardwareConcurrency", { get: () => ${reported === null ? "undefined" : reported} });`);
        const counted = await context.newPage();
        await openOnTheDesign(counted, server.url, steps, patienceMs);
        await counted.click("#optimize-button");
        // the search's worker and every engine of its pool, all at once on the first batch
        await counted.waitForFunction((want) => window.rhombicPage.optimizer.workers() === want,
                                      engines + 1, { timeout: 3 * patienceMs, polling: 10 });
        assert.equal(await counted.evaluate(() => RhombicOptimizer.defaultEngines()), engines);
        await counted.click("#optimize-cancel");
        await counted.waitForFunction(() => window.rhombicPage.optimizer.workers() === 0, null,
                                      { timeout: patienceMs, polling: 20 });
      } finally {
        await context.close();
      }
    });
  }

  test("finds the design that the native search and rhombic-calc find", async (t) => {
    await openOnTheDesign(page, server.url, steps, patienceMs);
    const started = Date.now();
    await page.click("#optimize-button");
    await page.waitForFunction(() => window.rhombicPage.panel.optimized !== null, null,
                               { timeout: searchPatienceMs, polling: 100 });
    const seconds = (Date.now() - started) / 1000;
    const { state, figures, necOutput, refinedOutput } =
      await page.evaluate(() => window.rhombicPage.panel.optimized);
    t.diagnostic(`the page's search: ${state.evaluations} runs in ${state.batches} batches, ` +
                 `${seconds.toFixed(1)} s with the best design modelled`);

    const native = JSON.parse(execFileSync(optimizeNative, site).toString());
    assert.deepEqual(state, native);
    assert.equal(state.end, "converged");
    const calcBest = calcOptimize();
    assert.equal(state.best.side_m, calcBest.sideM);
    assert.equal(state.best.leg_angle_deg, calcBest.legAngleDeg);
    assert.ok(Math.abs(state.best.goal_dbi - calcBest.goalDbi) <= 0.01);
    assert.equal(state.evaluations, calcBest.evaluations);

    // the best design's full model: rhombic-calc model's figures for the same rhombus
    const model = modelFigures(state.best);
    for (const name of ["peak_dbi", "axis_at_peak_elevation_dbi", "front_to_back_db"]) {
      assert.ok(Math.abs(figures[name] - model[name]) <= 0.01,
                `${name}: the page ${figures[name]}, rhombic-calc ${model[name]}`);
    }
    assert.ok(Math.abs(figures.feed_resistance_ohm - model.feed_resistance_ohm) <= 0.1);
    assert.equal(await download(page, "best-record"), JSON.stringify(model.design) + "\n");
    assert.equal(await download(page, "best-deck"), calcBest.deck);
    assert.equal(await download(page, "best-plan-file"), calcBest.plan);
    assert.match(await page.locator("#best-summary").innerText(),
                 new RegExp(`Side ${state.best.side_m.toFixed(2)} m`));
    for (const id of ["best-plan", "best-azimuth-plot", "best-elevation-plot"]) {
      assert.equal(await page.locator(`#${id} svg`).count(), 1, id);
    }
    // its verdict is rhombic-calc model's, and its plots are rhombic-calc pattern's bytes
    const rhombus = ["--frequency", site[0], "--side", String(state.best.side_m), "--leg-angle",
                     String(state.best.leg_angle_deg)];
    const verdictLine = execFileSync(calc, ["model", ...rhombus]).toString().split("\n")
      .find((line) => line.startsWith("Verdict:")).replace(/^Verdict: +/, "");
    const bestVerdict = await page.locator("#best-verdict").innerText();
    assert.ok(verdictLine.startsWith(plainSpelling(bestVerdict)),
              `the page: ${bestVerdict}; rhombic-calc: ${verdictLine}`);
    t.diagnostic(`the best design's verdict: ${bestVerdict}`);
    for (const cut of ["azimuth", "elevation"]) {
      const plot = page.locator(`#best-${cut}-plot`);
      assert.equal(await downloadOf(page, plot.locator("a.svg")),
                   calcOnOutput(calc, ["pattern", ...rhombus, "--plot", cut], necOutput,
                                refinedOutput), cut);
    }
    assert.equal(await downloadOf(page, page.locator("#best-azimuth-plot a.csv")),
                 calcOnOutput(calc, ["pattern", ...rhombus], necOutput, refinedOutput));
    mkdirSync(artifacts, { recursive: true });
    await page.locator("#panel").screenshot({ path: path.join(artifacts, "panel-optimized.png") });
    const viewport = page.viewportSize();
    await page.setViewportSize({ width: 400, height: 900 });
    await page.locator("#optimize").screenshot({
      path: path.join(artifacts, "optimized-400px.png") });
    await page.setViewportSize(viewport);
  });

  test("asked for nothing beyond the page's own files and made no page errors", () => {
    assert.deepEqual(beyondPageFiles(requests, server.url), []);
  });
});
