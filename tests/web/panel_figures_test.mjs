// The panel's model card in headless Chromium, at 1280 and 400 px: the verdict above the
// figures is the sentence rhombic-calc model prints, and its advice starts the optimizer;
// the elevation table, every SWR and the power budget are rhombic-calc model's figures; each
// plot opens full size and downloads as SVG and as the pattern CSV, byte for byte what
// rhombic-calc pattern writes; the height field takes a decimal comma as well as a point and
// says what it takes when it refuses; an invalid model shows rhombic-calc's remedy. The
// band view gives each band's figures of rhombic-calc model --frequencies hf, an invalid band
// as a row naming its check, with a chart that fits the window; the resistors are model
// --pep --resistor-watts's and termination --buildable's; with the convergence asked for,
// the spreads and the digits are model --convergence's. Screenshots of the verdict, the
// tables, a full-size plot, the band view and the resistors at each width go to the
// artifacts.
//
// node --test tests/web/panel_figures_test.mjs, with
//   RHOMBIC_PAGE_DIR       the built page
//   RHOMBIC_CALC           the native rhombic-calc (build/default/rhombic-calc)
//   RHOMBIC_ARTIFACTS      where the screenshots go
// and nec2c on PATH.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { beyondPageFiles, calcOnOutput, download, downloadOf, keyPresses, plainSpelling,
         recordRequests, servedAndLaunched } from "./page_support.mjs";

const pageDir = process.env.RHOMBIC_PAGE_DIR;
const calc = process.env.RHOMBIC_CALC;
const artifacts = process.env.RHOMBIC_ARTIFACTS;
assert.ok(pageDir && calc && artifacts,
          "set RHOMBIC_PAGE_DIR, RHOMBIC_CALC and RHOMBIC_ARTIFACTS");
const patienceMs = 20000;   // generous: a slow machine may be busy with other builds

const site = ["14.2", "150", "400"];
const siteOptions = ["--frequency", site[0], "--max-width", site[1], "--max-length", site[2]];
const calcText = (command, more = []) =>
  execFileSync(calc, [command, ...siteOptions, ...more]).toString();

// rhombic-calc `command` on the site with `more`, reading the page's engine output.
const calcOnTheSameOutput = (command, outputs, more = []) =>
  calcOnOutput(calc, [command, ...siteOptions, ...more], ...outputs);

// Opens the page at `url` and types the site `entries` (frequency, width, length) into the
// program, up to its results screen.
async function typeSite(page, url, entries) {
  await page.goto(url);
  await page.waitForFunction(() => window.rhombicPage?.state === "waiting", null,
                             { timeout: patienceMs, polling: 10 });
  for (const key of keyPresses(`n${entries.join("<ret>")}<ret>`)) await page.keyboard.press(key);
}

// The worked case on the screen, and the panel's model of it done.
async function openOnTheDesign(page, url) {
  await typeSite(page, url, site);
  await page.waitForFunction(() => window.rhombicPage.panel.figures !== null, null,
                             { timeout: 3 * patienceMs, polling: 20 });
}

// The panel's feed impedance, SWRs and F/B and F/R against the lines of rhombic-calc model's
// text `modelText`: the same figures to the same digits.
async function sameDigitsAsModel(page, modelText) {
  const lines = modelText.split("\n");
  const line = (head) => lines.find((text) => text.startsWith(head)).slice(20);
  const shown = async (name) => plainSpelling(
    await page.locator(`[data-figure="${name}"]`).innerText()).replaceAll(" \u03a9", " ohm");
  assert.equal(await shown("feedImpedance"), line("Feed impedance:"));
  assert.equal(`${await shown("swr")}; on 50 ohm ` +
               (await shown("swr50")).replaceAll(" via ", " through "), line("SWR:"));
  assert.equal(await shown("frontToBack"), line("Front to back:").replace("; front to rear", ","));
}

const near = (shown, expected, tolerance, name) =>
  assert.ok(Math.abs(shown - expected) <= tolerance,
            `${name}: the page ${shown}, rhombic-calc ${expected}`);

describe("the panel's model card", () => {
  const held = servedAndLaunched(pageDir);
  const requests = [];

  // Runs `use` on a page of a window `width` px wide (no service worker), closed after.
  async function withPage(width, use) {
    const context = await held.browser.newContext({ viewport: { width, height: 900 },
                                                    acceptDownloads: true,
                                                    serviceWorkers: "block" });
    try {
      const page = await context.newPage();
      recordRequests(page, requests);
      await use(page);
    } finally {
      await context.close();
    }
  }

  for (const width of [1280, 400]) {
    test(`at ${width} px: the verdict, the figures of model, and plots to open and keep`,
         () => withPage(width, async (page) => {
      await openOnTheDesign(page, held.server.url);
      const figures = await page.evaluate(() => window.rhombicPage.panel.figures);
      const model = JSON.parse(calcText("model", ["--format", "json"]));

      // the verdict: rhombic-calc model's sentence, above the figures, with its advice
      const verdictLine = calcText("model").split("\n")
        .find((line) => line.startsWith("Verdict:")).replace(/^Verdict: +/, "");
      const sentence = await page.locator("#verdict-text").innerText();
      const advice = await page.locator("#verdict-seek").innerText();
      assert.equal(advice, "Find the best rhombus for this site \u2192");
      assert.equal(`${plainSpelling(sentence)} ${advice.replace(" \u2192", "")}: ` +
                   "rhombic-calc optimize.", verdictLine);
      assert.match(sentence,
                   /^This design splits its beam 8\u00b0 either side of the axis: \u2212/);
      const verdictBox = await page.locator("#verdict").boundingBox();
      const figuresBox = await page.locator("#figures").boundingBox();
      assert.ok(verdictBox.y + verdictBox.height <= figuresBox.y, "the verdict is not above");

      // the elevation table, every SWR and the power budget: model's figures
      for (const [name, tolerance] of [["swr_800", 0.001], ["swr_50_via_16_to_1", 0.001],
                                       ["front_to_rear_db", 0.01], ["sky_share", 0.0005],
                                       ["termination_share", 0.0005],
                                       ["wire_loss_share", 0.0005],
                                       ["ground_loss_share", 0.0005]]) {
        near(figures[name], model[name], tolerance, name);
      }
      assert.equal(figures.elevations.length, model.elevations.length);
      const rows = await page.locator("#elevation-table tbody tr").allInnerTexts();
      assert.equal(rows.length, model.elevations.length);
      model.elevations.forEach((expected, at) => {
        const shown = figures.elevations[at];
        assert.equal(shown.elevation_deg, expected.elevation_deg);
        for (const name of ["axis_dbi", "best_dbi"]) {
          near(shown[name], expected[name], 0.01, name);
        }
        assert.match(rows[at], new RegExp(`^${expected.elevation_deg}\u00b0`));
      });
      // the feed, every SWR and the ratios to the digits rhombic-calc model prints for them
      const modelled = await page.evaluate(() => [window.rhombicPage.panel.necOutput,
                                                  window.rhombicPage.panel.refinedOutput]);
      await sameDigitsAsModel(page, calcOnTheSameOutput("model", modelled));
      const budget = await page.locator("#power-budget .budget-legend li").allInnerTexts();
      assert.deepEqual(budget.map((item) => item.replace(/ [\d.]+ %$/, "")),
                       ["sky", "termination", "wire loss", "ground loss"]);

      // each plot's downloads: rhombic-calc pattern's bytes on the same engine output
      const outputs = await page.evaluate(() => [window.rhombicPage.panel.necOutput,
                                                 window.rhombicPage.panel.refinedOutput]);
      const csv = calcOnTheSameOutput("pattern", outputs);
      const svgs = {};
      for (const cut of ["azimuth", "elevation"]) {
        const plot = page.locator(`#${cut}-plot`);
        const svg = calcOnTheSameOutput("pattern", outputs, ["--plot", cut]);
        svgs[cut] = svg;
        assert.equal(await downloadOf(page, plot.locator("a.svg")), svg, `${cut} SVG`);
        assert.equal(await downloadOf(page, plot.locator("a.csv")), csv, `${cut} CSV`);
      }
      mkdirSync(artifacts, { recursive: true });
      await page.locator("#model").screenshot({ path: path.join(artifacts,
                                                                `model-card-${width}px.png`) });

      // full size: the plot fills most of the window, with the same downloads
      await page.locator("#azimuth-plot .full").click();
      const viewer = page.locator("#plot-viewer");
      await viewer.waitFor({ state: "visible", timeout: patienceMs });
      const drawn = await page.locator("#viewer-drawing svg").boundingBox();
      assert.ok(drawn.width >= 0.8 * Math.min(width, 900 - 60),
                `the full-size plot is ${drawn.width} px wide in a ${width} px window`);
      assert.equal(await downloadOf(page, page.locator("#viewer-svg")), svgs.azimuth);
      assert.equal(await downloadOf(page, page.locator("#viewer-csv")), csv);
      await page.screenshot({ path: path.join(artifacts, `plot-full-size-${width}px.png`) });
      await page.keyboard.press("Escape");
      await viewer.waitFor({ state: "hidden", timeout: patienceMs });
      await page.locator("#elevation-plot .plot-drawing").click();   // the plot itself opens
      await viewer.waitFor({ state: "visible", timeout: patienceMs });
      assert.equal(await page.locator("#viewer-title").innerText(), "Elevation");
      await page.locator("#viewer-close").click();
      await viewer.waitFor({ state: "hidden", timeout: patienceMs });
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width);

      // the advice starts the optimizer
      await page.locator("#verdict-seek").click();
      await page.waitForFunction(() => !document.getElementById("optimize-progress").hidden,
                                 null, { timeout: patienceMs, polling: 20 });
      await page.click("#optimize-cancel");
      await page.waitForFunction(() => window.rhombicPage.optimizer.workers() === 0, null,
                                 { timeout: patienceMs, polling: 20 });
    }));
  }

  for (const width of [1280, 400]) {
    test(`at ${width} px: the height takes a decimal comma or point, and a refusal says what ` +
         "it takes", () => withPage(width, async (page) => {
      await openOnTheDesign(page, held.server.url);
      const note = page.locator("#height-note");
      const accepted = [["12,5", "12.5"], ["12.5", "12.5"], [" 7,25 ", "7.25"],
                        ["1,25e1", "12.5"], ["30,", "30"], [",5", ".5"]];
      for (const [typed, metres] of accepted) {
        await page.fill("#height", typed);
        assert.equal(await note.isVisible(), false, typed);
        assert.equal(await download(page, "download-deck"),
                     calcText("nec", ["--height", metres]), typed);
      }
      const refused = ["1,2,3", "1.2,5", "12 m", "0", "0,0", "-3", ",", ""];
      for (const typed of refused) {
        await page.fill("#height", typed);
        assert.equal(await note.isVisible(), true, typed);
        assert.equal(await page.getAttribute("#height", "aria-invalid"), "true", typed);
        assert.equal(await page.getAttribute("#download-deck", "aria-disabled"), "true", typed);
      }
      assert.equal(await note.innerText(), "The height is a number of metres above 0, with a " +
                   "decimal point or a decimal comma: 12.5 or 12,5.");
      await page.locator("#model").screenshot({
        path: path.join(artifacts, `height-refused-${width}px.png`) });
    }));

    test(`at ${width} px: an invalid model shows rhombic-calc's remedy`,
         () => withPage(width, async (page) => {
      const low = ["3.6", "592", "1578"];   // 31 quarter waves, 20 m over average ground
      await typeSite(page, held.server.url, low);
      await page.waitForFunction(() =>
        document.getElementById("model-state").classList.contains("failed"), null,
        { timeout: 3 * patienceMs, polling: 20 });
      const said = spawnSync(calc, ["model", "--frequency", low[0], "--max-width", low[1],
                                    "--max-length", low[2]]).stderr.toString();
      const remedy = said.slice(said.indexOf("Remedy: ")).trimEnd();
      assert.ok(remedy.length > "Remedy: ".length, said);
      assert.equal(await page.locator("#model-remedy").innerText(), remedy);
      assert.equal(await page.locator("#verdict").isHidden(), true);
      assert.equal(await page.locator("#elevation-table").isHidden(), true);
      await page.locator("#model").screenshot({
        path: path.join(artifacts, `invalid-model-${width}px.png`) });
    }));
  }

  test("at 1280 px: the convergence is model --convergence's, the figures to its digits",
       () => withPage(1280, async (page) => {
    await openOnTheDesign(page, held.server.url);
    await page.check("#convergence");
    await page.waitForFunction(() => window.rhombicPage.panel.figures?.convergence, null,
                               { timeout: 9 * patienceMs, polling: 50 });
    const { figures, outputs } = await page.evaluate(() => {
      const shown = window.rhombicPage.panel;
      const denser = shown.denserOutputs;
      return { figures: shown.figures,
               outputs: [shown.necOutput, denser[0].output, denser[1].output,
                         shown.refinedOutput, denser[0].refinedOutput, denser[1].refinedOutput] };
    });
    // one engine at a time, so that the replay gives the runs in the order of the decks
    const replay = ["--convergence", "--jobs", "1"];
    const model = JSON.parse(calcOnTheSameOutput("model", outputs, [...replay, "--format", "json"]));
    assert.deepEqual(figures.convergence.map((row) => [row.figure, row.label, row.supported]),
                     model.convergence.map((row) => [row.figure, row.label, row.supported]));
    model.convergence.forEach((expected, at) => {
      const shown = figures.convergence[at];
      for (const name of ["at_20", "at_30", "at_40", "spread"]) {
        if (expected[name] !== null) {
          near(shown[name], expected[name], 1e-5 * Math.max(1, Math.abs(expected[name])),
               `${expected.figure} ${name}`);
        }
      }
    });
    const rows = await page.locator("#convergence-table tbody tr").count();
    assert.equal(rows, model.convergence.length);
    // the figures as model --convergence prints them, to the digits of the spreads
    await sameDigitsAsModel(page, calcOnTheSameOutput("model", outputs, replay));
    await page.locator("#model").screenshot({
      path: path.join(artifacts, "convergence-1280px.png") });
    await page.uncheck("#convergence");
    await page.waitForFunction(() => window.rhombicPage.panel.figures !== null &&
                               !window.rhombicPage.panel.figures.convergence, null,
                               { timeout: 3 * patienceMs, polling: 20 });
    assert.equal(await page.locator("#convergence-table").isHidden(), true);
  }));

  let bandModel = null;   // rhombic-calc model --frequencies hf on the worked case, once
  for (const width of [1280, 400]) {
    test(`at ${width} px: the band view and the resistors are rhombic-calc's`,
         () => withPage(width, async (page) => {
      await openOnTheDesign(page, held.server.url);
      mkdirSync(artifacts, { recursive: true });

      // the resistors: model's --pep/--resistor-watts fields on the same engine output, and
      // termination --buildable's record, for either series; a refusal says what it takes
      const outputs = await page.evaluate(() => [window.rhombicPage.panel.necOutput,
                                                 window.rhombicPage.panel.refinedOutput]);
      for (const [pep, watts, series] of [["1500", "100", "e12"], ["400", "12,5", "e24"]]) {
        await page.selectOption("#series", series === "e12" ? "12" : "24");
        await page.fill("#pep", pep);
        await page.fill("#resistor-watts", watts);
        const shown = await page.evaluate(() => window.rhombicPage.panel.resistors);
        const options = ["--pep", pep, "--resistor-watts", watts.replace(",", "."),
                         "--series", series];
        const model = JSON.parse(calcOnTheSameOutput("model", outputs,
                                                     [...options, "--format", "json"]));
        for (const name of ["screen_network", "termination_w", "watts_each",
                            "rating_share_each", "networks"]) {
          assert.deepEqual(shown[name], model[name], `${name} for ${options.join(" ")}`);
        }
        assert.deepEqual(shown.buildable, JSON.parse(execFileSync(
          calc, ["termination", ...options, "--buildable", "--format", "json"]).toString()));
        assert.ok(shown.networks.length > 0 && shown.buildable.networks.length > 0);
        const rows = await page.locator("#model-networks tbody tr").count();
        assert.equal(rows, shown.networks.length);
      }
      await page.locator("#resistors").screenshot({
        path: path.join(artifacts, `resistors-${width}px.png`) });
      await page.fill("#resistor-watts", "0");
      assert.equal(await page.locator("#resistor-note").isVisible(), true);
      assert.equal(await page.locator("#resistor-result").isVisible(), false);
      assert.equal(await page.locator("#resistor-note").innerText(), "The power and the " +
                   "rating are numbers of watts above 0, with a decimal point or a decimal " +
                   "comma: 1500 or 12,5.");

      // the band view: each band's figures as rhombic-calc gives them natively
      await page.click("#bands-button");
      // status 1: a band's model is invalid, its row written all the same
      bandModel ??= JSON.parse(spawnSync(calc, ["model", ...siteOptions, "--frequencies", "hf",
                                                "--format", "json"]).stdout.toString());
      await page.waitForFunction(() => window.rhombicPage.panel.bands !== null, null,
                                 { timeout: 9 * patienceMs, polling: 50 });
      const bands = await page.evaluate(() => window.rhombicPage.panel.bands);
      assert.deepEqual(bands.map((row) => row.band),
                       ["80m", "40m", "30m", "20m", "17m", "15m", "12m", "10m"]);
      const tableRows = await page.locator("#bands-table tbody tr").allInnerTexts();
      assert.equal(tableRows.length, bandModel.length);
      bandModel.forEach((expected, at) => {
        const { frequencyMHz, figures } = bands[at];
        assert.equal(Math.fround(frequencyMHz), Math.fround(expected.frequency_mhz));
        if (!expected.valid) {
          assert.equal(figures.invalid, expected.failed_check, bands[at].band);
          assert.match(tableRows[at], new RegExp(`not valid: ${expected.failed_check}`));
          return;
        }
        for (const [name, tolerance] of [["peak_dbi", 0.01], ["axis_at_peak_elevation_dbi", 0.01],
                                         ["front_to_back_db", 0.01], ["peak_elevation_deg", 0],
                                         ["feed_resistance_ohm", 0.1],
                                         ["feed_reactance_ohm", 0.1], ["swr_600", 0.001],
                                         ["termination_share", 0.0005]]) {
          near(figures[name], expected[name], tolerance, `${bands[at].band} ${name}`);
        }
      });
      assert.ok(bandModel.some((row) => !row.valid), "the worked case has an invalid band");
      const chart = await page.locator("#bands-chart svg").boundingBox();
      assert.ok(chart.width <= width && chart.width >= Math.min(300, width - 80),
                `the chart is ${chart.width} px wide`);
      assert.equal(await page.locator("#bands-chart svg text", { hasText: "invalid" }).count(),
                   bandModel.filter((row) => !row.valid).length);
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width);
      await page.locator("#bands").screenshot({
        path: path.join(artifacts, `band-view-${width}px.png`) });
    }));
  }

  test("asked for nothing beyond the page's own files and made no page errors", () => {
    assert.deepEqual(beyondPageFiles(requests, held.server.url), []);
  });
});
