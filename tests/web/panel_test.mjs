// The page's panel in headless Chromium: it follows the design that the results screen
// shows, each of its downloads is byte for byte what rhombic-calc writes for the same site,
// height and ground, its figures are those rhombic-calc model prints for the same design,
// height and ground, the whole terminal shows on a narrow window, and a file of
// the page that does not load is reported where the program would be. Screenshots of the
// panel (the worked case) and of a 400 px wide window go to the artifacts.
//
// node --test tests/web/panel_test.mjs, with
//   RHOMBIC_PAGE_DIR       the built page
//   RHOMBIC_CALC           the native rhombic-calc (build/default/rhombic-calc)
//   RHOMBIC_ARTIFACTS      where the screenshots go
// and nec2c on PATH.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { beyondPageFiles, download, keyPresses, launchChromium, recordRequests,
         servePage } from "./page_support.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = process.env.RHOMBIC_PAGE_DIR;
const calc = process.env.RHOMBIC_CALC;
const artifacts = process.env.RHOMBIC_ARTIFACTS;
assert.ok(pageDir && calc && artifacts,
          "set RHOMBIC_PAGE_DIR, RHOMBIC_CALC and RHOMBIC_ARTIFACTS");
const patienceMs = 20000;   // generous: a slow machine may be busy with other builds

const scripts = Object.fromEntries(JSON.parse(readFileSync(path.join(here, "key_scripts.json"),
                                                           "utf8")).map((c) => [c.name, c.steps]));

// Key scripts that end on the results screen, and the site as rhombic-calc's options.
const designCases = [
  { script: "AntennaFitted", site: ["14.2", "150", "400"], model: true },
  { script: "AntennaOutsideRange", site: ["14.2", "1000", "1000"] },
  { script: "AntennaTooWide", site: ["14.2", "60", "50"] },
  { script: "AntennaTooLong", site: ["14.2", "100", "50"] },
  { script: "AntennaFittedAtNine", site: ["14.2", "80", "1000"], model: true },
  { script: "AntennaValuesInExponentForm", site: ["100000", "1", "1"] },
  { script: "AntennaFrequencyInHexadecimal", site: ["14", "150", "400"] },
];

function calcOutput(command, site, more = []) {
  const [frequency, width, length] = site;
  return execFileSync(calc, [command, "--frequency", frequency, "--max-width", width,
                             "--max-length", length, ...more]).toString();
}

async function type(page, script) {
  for (const key of keyPresses(script)) await page.keyboard.press(key);
}

async function openPage(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.rhombicPage?.state === "waiting", null,
                             { timeout: patienceMs, polling: 10 });
}

// Waits until the panel shows the design whose record has frequency `frequency`.
async function panelShows(page, frequency) {
  await page.waitForFunction((wanted) => {
    const record = window.rhombicPage.panel.record;
    return record && JSON.parse(record).frequency_mhz === wanted &&
           window.rhombicPage.panel.texts !== null &&
           !document.getElementById("panel-design").hidden;
  }, frequency, { timeout: patienceMs, polling: 10 });
}

// The same engine on the same deck: within 0.01 dB, 0.01 degree, 0.1 ohm and 0.001 of SWR.
const tolerances = {
  peak_dbi: 0.01, axis_at_peak_elevation_dbi: 0.01, front_to_back_db: 0.01,
  peak_elevation_deg: 0.01, peak_azimuth_deg: 0.01, feed_resistance_ohm: 0.1,
  feed_reactance_ohm: 0.1, swr_600: 0.001, swr_50_via_12_to_1: 0.001, swr_800: 0.001,
  swr_50_via_16_to_1: 0.001, front_to_rear_db: 0.01, sky_share: 0.0005,
  termination_share: 0.0005, wire_loss_share: 0.0005, ground_loss_share: 0.0005,
};

// The page's figures are those rhombic-calc model prints for the same site, height, ground
// and termination: the same deck through the same engine and the same model code.
async function expectModelFigures(page, site, options = []) {
  await page.waitForFunction(() => window.rhombicPage.panel.figures !== null, null,
                             { timeout: 3 * patienceMs, polling: 20 });
  const shown = await page.evaluate(() => window.rhombicPage.panel.figures);
  const model = JSON.parse(calcOutput("model", site, [...options, "--format", "json"]));
  assert.equal(shown.split, model.split);
  for (const [name, tolerance] of Object.entries(tolerances)) {
    assert.ok(Math.abs(shown[name] - model[name]) <= tolerance,
              `${name}: the page ${shown[name]}, rhombic-calc model ${model[name]}`);
  }
  assert.equal(await page.locator("#azimuth-plot svg").count(), 1);
  assert.equal(await page.locator("#elevation-plot svg").count(), 1);
}

describe("the panel", () => {
  let server;
  let browser;
  let context;
  let page;
  const requests = [];

  before(async () => {
    server = await servePage(pageDir);
    browser = await launchChromium();
    // no service worker: the tests that withhold a file route the page's own requests
    context = await browser.newContext({ viewport: { width: 1400, height: 900 },
                                         acceptDownloads: true, serviceWorkers: "block" });
    page = await context.newPage();
    recordRequests(page, requests);
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  for (const entry of designCases) {
    test(`offers rhombic-calc's files: ${entry.script}`, async () => {
      await openPage(page, server.url);
      assert.equal(await page.locator("#panel-design").isHidden(), true);
      for (const step of scripts[entry.script]) await type(page, step);
      await panelShows(page, Number(entry.site[0]));
      assert.equal(await download(page, "download-record"),
                   calcOutput("design", entry.site, ["--format", "json"]));
      assert.equal(await download(page, "download-deck"), calcOutput("nec", entry.site));
      assert.equal(await download(page, "download-plan"), calcOutput("plan", entry.site));
      if (entry.model) await expectModelFigures(page, entry.site);
      if (entry.script === "AntennaFitted") {
        mkdirSync(artifacts, { recursive: true });
        await page.locator("#panel").screenshot({ path: path.join(artifacts, "panel.png") });
        await page.evaluate(() => window.scrollTo(0, 0));
        await page.screenshot({ path: path.join(artifacts, "page-wide.png"), fullPage: true });
      }
    });
  }

  test("gives the deck for the height, ground and termination chosen", async () => {
    const site = ["14.2", "150", "400"];
    await openPage(page, server.url);
    await type(page, scripts.AntennaFitted[0]);
    await panelShows(page, 14.2);
    const choices = [
      { set: async () => page.fill("#height", "12.5"), options: ["--height", "12.5"] },
      { set: async () => page.selectOption("#ground", { label: "poor" }),
        options: ["--height", "12.5", "--ground", "poor"] },
      { set: async () => page.uncheck("#terminated"),
        options: ["--height", "12.5", "--ground", "poor", "--unterminated"] },
      // back at the defaults: the deck of no option at all
      { set: async () => {
        await page.fill("#height", "20");
        await page.selectOption("#ground", { label: "average" });
        await page.check("#terminated");
      }, options: [] },
    ];
    for (const choice of choices) {
      await choice.set();
      assert.equal(await download(page, "download-deck"), calcOutput("nec", site, choice.options),
                   choice.options.join(" "));
    }
    // the model follows the controls: here poor ground, 12.5 m and no termination
    await page.fill("#height", "12.5");
    await page.selectOption("#ground", { label: "poor" });
    await page.uncheck("#terminated");
    await expectModelFigures(page, site, ["--height", "12.5", "--ground", "poor", "--unterminated"]);
    // a height that is no number of metres: no deck, and a note says why
    await page.fill("#height", "0");
    assert.equal(await page.locator("#height-note").isVisible(), true);
    assert.equal(await page.getAttribute("#download-deck", "aria-disabled"), "true");
  });

  test("follows a new calculation, and has nothing to show between", async () => {
    await openPage(page, server.url);
    await type(page, scripts.AntennaNewCalculation[0]);
    await page.waitForFunction(() => window.rhombicPage.panel.record === null &&
                               window.rhombicPage.state === "waiting", null,
                               { timeout: patienceMs, polling: 10 });
    assert.equal(await page.locator("#panel-design").isHidden(), true);
    await type(page, "7.05<ret>80<ret>200<ret>");
    await panelShows(page, 7.05);
    assert.match(await page.locator("#panel-summary").innerText(), /^7\.05 MHz/);
    assert.equal(await download(page, "download-record"),
                 calcOutput("design", ["7.05", "80", "200"], ["--format", "json"]));
  });

  test("shows a model that fails a physics check as refused, with no figures", async () => {
    await openPage(page, server.url);
    await type(page, "n3.6<ret>592<ret>1578<ret>");   // 31 quarter waves, 20 m over average
    await page.waitForFunction(() =>
      document.getElementById("model-state").classList.contains("failed"), null,
      { timeout: 3 * patienceMs, polling: 20 });
    assert.match(await page.locator("#model-state").innerText(),
                 /^not valid: feed resistance > 0/);
    assert.equal(await page.evaluate(() => window.rhombicPage.panel.figures), null);
    assert.equal(await page.locator("#azimuth-plot svg").count(), 0);
    assert.equal(await page.locator('[data-figure="peakGain"]').innerText(), "\u2013");
  });

  test("says so when the design on the screen has no record", async () => {
    await openPage(page, server.url);
    await type(page, "n3.5E-36<ret>1<ret>1<ret>");
    await page.waitForFunction(() => window.rhombicPage.panel.record === "", null,
                               { timeout: patienceMs, polling: 10 });
    assert.match(await page.locator("#panel-summary").innerText(), /has no record/);
    assert.equal(await page.locator("#panel-design").isHidden(), true);
  });

  test("shows the whole terminal on a 400 px window, the panel below it", async () => {
    const narrow = await context.newPage();
    try {
      await narrow.setViewportSize({ width: 400, height: 800 });
      await openPage(narrow, server.url);
      await type(narrow, scripts.AntennaFitted[0]);
      await panelShows(narrow, 14.2);
      const screen = await narrow.locator("#screen .xterm-screen").boundingBox();
      const panel = await narrow.locator("#panel").boundingBox();
      assert.ok(screen.x >= 0 && screen.x + screen.width <= 400, `terminal at ${screen.x}, ` +
                `${screen.width} wide`);
      assert.equal(await narrow.evaluate(() => document.documentElement.scrollWidth), 400);
      assert.ok(panel.y >= screen.y + screen.height, "the panel is not below the terminal");
      mkdirSync(artifacts, { recursive: true });
      await narrow.screenshot({ path: path.join(artifacts, "page-400px.png"), fullPage: true });
    } finally {
      await narrow.close();
    }
  });

  for (const missing of ["rhombic.wasm", "rhombic.js", "xterm.js", "panel.js"]) {
    test(`says so when ${missing} does not load`, async () => {
      const broken = await context.newPage();
      try {
        await broken.route(`**/${missing}`, (route) => route.fulfill({ status: 404 }));
        await broken.goto(server.url);
        const message = broken.locator("#load-failure");
        await message.waitFor({ timeout: patienceMs });
        assert.match(await message.innerText(), new RegExp(`could not load ${missing}`));
        assert.equal(await message.isVisible(), true);
      } finally {
        await broken.close();
      }
    });
  }

  test("asked for nothing beyond the page's own files and made no page errors", () => {
    assert.deepEqual(beyondPageFiles(requests, server.url), []);
  });
});
