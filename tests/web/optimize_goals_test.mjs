// The panel's optimizer with rhombic-calc optimize's whole goal, in headless Chromium, on a
// small site (28.5 MHz on 40 x 80 m, so that each search is quick): for each option set
// (frequencies folded by their mean, two heights, a resistor rating, a path between two
// locators, a real site dropped on the page as GeoJSON with a margin and a path, and one
// typed as corners in metres with a bearing) the page
// finds the design that `rhombic-calc optimize --format json` finds, with its figures at
// every frequency within 0.01 dB and 0.1 ohm, the table's design beside it rhombic-calc's
// (on a real site the site's own, not the screen's), and its deck, plan and stake-out files
// in rhombic-calc's bytes; with a rating, and with a path on a real site, the figures shown
// carry the digits of rhombic-calc optimize's text. The path is shown as it is typed, its modes marked on the model
// card's elevation plot and on the best design's; a field it cannot read is refused in words
// that say what it takes. Screenshots of the result with a path and a site, at 1280 and
// 400 px, go to the artifacts.
//
// node --test tests/web/optimize_goals_test.mjs, with
//   RHOMBIC_PAGE_DIR    the built page
//   RHOMBIC_CALC        the native rhombic-calc (build/default/rhombic-calc)
//   RHOMBIC_ARTIFACTS   where the screenshots go
// and nec2c on PATH.
import { before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { beyondPageFiles, download, openOnTheDesign, plainSpelling, recordRequests,
         servedAndLaunched } from "./page_support.mjs";

const pageDir = process.env.RHOMBIC_PAGE_DIR;
const calc = process.env.RHOMBIC_CALC;
const artifacts = process.env.RHOMBIC_ARTIFACTS;
assert.ok(pageDir && calc && artifacts, "set RHOMBIC_PAGE_DIR, RHOMBIC_CALC and RHOMBIC_ARTIFACTS");
const run = promisify(execFile);
const patienceMs = 20000;         // generous: a slow machine may be busy with other builds
const searchPatienceMs = 600000;  // a hundred or so quick runs of nec2c in WebAssembly

const site = { frequency: "28.5", width: "40", length: "80" };
const designKeys = `n${site.frequency}<ret>${site.width}<ret>${site.length}<ret>`;
// A site of about 85 x 100 m on the map near the path's start, its first point the
// reference corner.
const siteGeoJson = JSON.stringify({ type: "Feature", properties: {}, geometry: {
  type: "Polygon", coordinates: [[[7.0, 51.5], [7.0012, 51.5001], [7.0013, 51.5009],
                                  [7.0001, 51.5008], [7.0, 51.5]]] } });
const stakeoutFormats = ["csv", "gpx", "kml", "geojson"];
const typedCorners = "0,0\n70,10\n90,80\n20,95\n";

// The goal's fields at rhombic-calc's defaults; each option set changes some of them.
const defaultFields = {
  "goal-kind": "axis", "goal-elevation": "10", "goal-frequencies": "", "goal-over": "worst",
  "goal-heights": "", "goal-pep": "", "goal-resistor-watts": "", "path-from": "", "path-to": "",
  "path-modes": "2", "site-outline": "", "site-margin": "0", "site-tolerance": "0",
  "site-bearing": "",
};

// Each option set: the page's fields, and rhombic-calc optimize's options for the same.
const optionSets = [
  { name: "bands", fields: { "goal-frequencies": "28,5; 24.9", "goal-over": "mean" },
    options: ["--frequency", "28.5,24.9", "--over", "mean"] },
  { name: "heights", fields: { "goal-heights": "12 18" },
    options: ["--frequency", "28.5", "--height", "12,18"] },
  { name: "rating", fields: { "goal-pep": "1000", "goal-resistor-watts": "2" }, texts: true,
    options: ["--frequency", "28.5", "--pep", "1000", "--resistor-watts", "2"] },
  { name: "path", fields: { "path-from": "JO31", "path-to": "FN20" },
    options: ["--frequency", "28.5", "--from", "JO31", "--to", "FN20"] },
  { name: "site", fields: { "path-from": "JO31", "path-to": "FN20", "site-margin": "2" },
    site: { file: "site.geojson", text: siteGeoJson, dropped: true }, stakeout: stakeoutFormats,
    texts: true,
    options: ["--frequency", "28.5", "--from", "JO31", "--to", "FN20", "--margin", "2"] },
  // corners typed in metres: off the map, so the stake-out for a tape alone
  { name: "typed site", fields: { "site-outline": typedCorners, "site-bearing": "45",
                                  "site-margin": "2" },
    site: { file: "site.csv", text: typedCorners }, stakeout: ["csv"],
    options: ["--frequency", "28.5", "--axis-bearing", "45", "--margin", "2"] },
];

const dbFigures = ["peak_dbi", "axis_at_peak_elevation_dbi", "front_to_back_db",
                   "front_to_rear_db"];
const ohmFigures = ["feed_resistance_ohm", "feed_reactance_ohm"];

// rhombic-calc optimize for `set`: its JSON report, and the deck, plan and stake-out files
// it writes (one run for each stake-out format, as --stakeout takes one); with set.texts
// also its text report.
async function calcOptimize(set) {
  const folder = mkdtempSync(path.join(tmpdir(), "rhombic-goals-"));
  try {
    const options = [...set.options];
    if (set.site) {
      writeFileSync(path.join(folder, set.site.file), set.site.text);
      options.push("--site", path.join(folder, set.site.file));
    } else {
      options.push("--max-width", site.width, "--max-length", site.length);
    }
    const files = { deck: path.join(folder, "best.nec"), plan: path.join(folder, "best.svg") };
    const formats = set.stakeout ?? [];
    const runs = [run(calc, ["optimize", ...options, "--format", "json", "--deck", files.deck,
                             "--plan", files.plan])];
    for (const format of formats) {
      runs.push(run(calc, ["optimize", ...options, "--format", "json", "--stakeout",
                           path.join(folder, `poles.${format}`)]));
    }
    if (set.texts) runs.push(run(calc, ["optimize", ...options]));
    const outputs = await Promise.all(runs);
    const stakeout = {};
    for (const format of formats) {
      stakeout[format] = readFileSync(path.join(folder, `poles.${format}`), "utf8");
    }
    return { report: JSON.parse(outputs[0].stdout), deck: readFileSync(files.deck, "utf8"),
             plan: readFileSync(files.plan, "utf8"), stakeout,
             text: set.texts ? outputs[outputs.length - 1].stdout : null };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The figures' columns of rhombic-calc optimize's text `text`, a band each: for each row's
// label (trimmed) its best and table texts.
function textColumns(text) {
  const bands = [];
  let rows = null;   // of the band's block, which ends at a blank line
  for (const line of text.split("\n")) {
    if (/^\S+ MHz +best +table$/.test(line)) {
      rows = new Map();
      bands.push(rows);
    } else if (line === "") {
      rows = null;
    } else if (rows && line.startsWith("  ") && line.length > 44) {
      const [best, table] = line.slice(44).trim().split(/ +/);
      rows.set(line.slice(0, 44).trim(), { best, table });
    }
  }
  return bands;
}

// What the page shows of one design's figures, written from rhombic-calc optimize's texts of
// them (`column` of `rows`, as textColumns gives them), "-" for the minus.
function pageTextsOf(rows, column) {
  const at = (label) => rows.get(label)[column];
  const reactance = at("feed reactance (ohm)");
  return {
    feedImpedance: `${at("feed resistance (ohm)")} ${reactance.startsWith("-") ? "-" : "+"} ` +
                   `j${reactance.replace(/^-/, "")} \u03a9`,
    frontToBack: `${at("front-to-back (dB)")} dB, ${at("front-to-rear (dB)")} dB`,
    swr: `${at("SWR on 600 ohm")} on 600 \u03a9, ${at("SWR on 800 ohm")} on 800 \u03a9`,
    swr50: `${at("SWR on 50 ohm via 12:1")} via 12:1, ${at("SWR on 50 ohm via 16:1")} via 16:1`,
  };
}

// The page's best and table's figures, and its row of each band, against the texts of
// rhombic-calc optimize's report `text`: the same digits.
async function sameTextsAsOptimize(page, text) {
  const bands = textColumns(text);
  const shown = async (selector) => plainSpelling(await page.locator(selector).innerText());
  for (const [column, attribute] of [["best", "data-best"], ["table", "data-table"]]) {
    const want = pageTextsOf(bands[0], column);
    for (const [name, wanted] of Object.entries(want)) {
      assert.equal(await shown(`#best-figures td[${attribute}="${name}"]`), wanted,
                   `${column} ${name}`);
    }
  }
  const head = await page.locator("#best-bands thead th").allInnerTexts();
  const rows = page.locator("#best-bands tbody tr");
  assert.equal(await rows.count(), bands.length);
  for (const [index, rowsOfBand] of bands.entries()) {
    const cells = (await rows.nth(index).locator("th, td").allInnerTexts()).map(plainSpelling);
    const cell = (name) => cells[head.indexOf(name)];
    const want = pageTextsOf(rowsOfBand, "best");
    const best = (label) => rowsOfBand.get(label).best;
    assert.equal(cell("F/B"), `${best("front-to-back (dB)")} dB`);
    assert.equal(cell("Feed"), want.feedImpedance);
    assert.equal(cell("SWR 600 \u03a9"), best("SWR on 600 ohm"));
    if (head.includes("On the path")) {   // the goal, then each mode's gain
      const modes = [...rowsOfBand].filter(([label]) => /^\w+, .* \(dBi\)$/.test(label))
        .map(([label, texts]) => `${label.split(",")[0]} ${texts.best}`);
      assert.equal(cell("On the path"),
                   `${best("on the path: the goal (dBi)")} dBi: ${modes.join(", ")}`);
    }
    if (head.includes("Each resistor")) {
      assert.equal(cell("Each resistor"), `${best("each resistor at full carrier (W)")} W, ` +
                                          `${best("of its rating (%)")} %`);
    }
  }
}

// The goal's fields as `fields` has them, the rest at their defaults; an outline file
// dropped on the site's fieldset as a person drops one.
async function setGoal(page, fields, dropped) {
  for (const [id, value] of Object.entries({ ...defaultFields, ...fields })) {
    const field = page.locator(`#${id}`);
    if (await field.evaluate((node) => node.tagName === "SELECT")) {
      await field.selectOption(value);
    } else {
      await field.fill(value);
    }
  }
  if (dropped) {
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], "site.geojson", { type: "application/geo+json" }));
      document.getElementById("site-controls").dispatchEvent(
        new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
    }, dropped);
    await page.waitForFunction((text) => document.getElementById("site-outline").value === text,
                               dropped, { timeout: patienceMs, polling: 20 });
  }
}

// The search with the goal as set: the panel's result once its best design is modelled.
async function optimize(page) {
  await page.click("#optimize-button");
  await page.waitForFunction(() => window.rhombicPage.panel.optimized !== null, null,
                             { timeout: searchPatienceMs, polling: 100 });
  return page.evaluate(() => window.rhombicPage.panel.optimized);
}

describe("the optimizer's goal", () => {
  const held = servedAndLaunched(pageDir);
  let page;
  const requests = [];

  before(async () => {
    const context = await held.browser.newContext({ viewport: { width: 1280, height: 1400 },
                                                    acceptDownloads: true });
    page = await context.newPage();
    recordRequests(page, requests);
    await openOnTheDesign(page, held.server.url, designKeys, patienceMs);
  });

  test("the path is shown as it is typed, and a place it cannot read is named", async () => {
    await setGoal(page, { "path-from": "JO31", "path-to": "FN20" });
    const { stdout } = await run(calc, ["path", "--from", "JO31", "--to", "FN20", "--format", "json"]);
    const calcPath = JSON.parse(stdout);
    const summary = await page.locator("#path-summary").innerText();
    assert.match(summary, new RegExp(`^${calcPath.short_path.distance_km.toFixed(1)} km at a ` +
                                     `bearing of ${calcPath.aim_bearing_deg.toFixed(1)}\u00b0`));
    // the lowest modes by name, then how many more
    for (const mode of calcPath.modes.slice(0, 6)) assert.ok(summary.includes(mode.mode), mode.mode);
    assert.ok(summary.includes(`and ${calcPath.modes.length - 6} more up to 35\u00b0`), summary);
    // its modes marked on the model card's elevation plot as well, until it is unreadable
    assert.equal(await page.locator("#elevation-plot .mode-bands path").count(),
                 calcPath.modes.length);
    await page.fill("#path-to", "XX99");
    await page.waitForFunction(() => /is not a position: a position is a locator/.test(
      document.getElementById("path-summary").textContent), null, { timeout: patienceMs });
    assert.equal(await page.locator("#elevation-plot .mode-bands").count(), 0);
  });

  // A field the search cannot take: refused before any engine runs, saying what it takes.
  for (const [fields, words] of [
    [{ "goal-frequencies": "28.5,24.9" }, /apart by blanks or semicolons/],
    [{ "goal-pep": "1000" }, /go together: give both, or neither/],
    [{ "path-from": "JO31" }, /needs both places/],
    [{ "site-outline": "0,0\n10,0\n10,10\n0,10" }, /the bearing to the target, or the path/],
    [{ "site-outline": "0,0\n10,0\n10,10\n0,10", "site-bearing": "45" },
     /no room for the rhombus of 9 quarter waves/],
  ]) {
    test(`refuses ${JSON.stringify(fields)} in words`, async () => {
      await setGoal(page, fields);
      await page.click("#optimize-button");
      await page.waitForFunction((source) => new RegExp(source).test(
        document.getElementById("optimize-state").textContent), words.source,
        { timeout: patienceMs, polling: 20 });
      assert.equal(await page.locator("#optimize-button").isDisabled(), false);
      assert.equal(await page.evaluate(() => window.rhombicPage.optimizer.workers()), 0);
    });
  }

  for (const set of optionSets) {
    test(`${set.name}: the design, figures and files of rhombic-calc optimize`, async (t) => {
      const expected = calcOptimize(set);
      await setGoal(page, set.fields, set.site?.dropped ? set.site.text : null);
      const started = Date.now();
      const optimized = await optimize(page);
      const seconds = (Date.now() - started) / 1000;
      const { report, deck, plan, stakeout, text } = await expected;
      const { state, goal, tableFigures } = optimized;
      t.diagnostic(`${set.name}: the page ${state.evaluations} runs in ${state.batches} batches, ` +
                   `${seconds.toFixed(1)} s with the best modelled at every frequency`);
      assert.equal(state.best.side_m, report.best.side_m);
      assert.equal(state.best.leg_angle_deg, report.best.leg_angle_deg);
      assert.equal(state.best.height_m, report.best.height_m);
      assert.ok(Math.abs(state.best.goal_dbi - report.search.goal_dbi) <= 0.01);
      assert.equal(state.evaluations, report.search.evaluations);
      assert.equal(state.batches, report.search.batches);
      assert.equal(goal.bands.length, report.best.bands.length);
      goal.bands.forEach((band, index) => {
        const want = report.best.bands[index];
        assert.equal(band.frequencyMHz, want.frequency_mhz);
        const got = { ...band.figures, ...band.extra };
        const close = (names, within) => {
          for (const name of names) {
            assert.ok(Math.abs(got[name] - want[name]) <= within,
                      `${want.frequency_mhz} MHz ${name}: the page ${got[name]}, ` +
                      `rhombic-calc ${want[name]}`);
          }
        };
        close(dbFigures, 0.01);
        close(ohmFigures, 0.1);
        // the path's gains, and what each resistor takes, where rhombic-calc gives them
        close(Object.keys(want).filter((name) => /^(path_goal|mode_.*)_dbi$/.test(name)), 0.01);
        if ("watts_each" in want) {
          close(["watts_each"], 0.05);
          close(["rating_share_each"], 0.001);
        }
        t.diagnostic(`${set.name} ${band.frequencyMHz} MHz: peak ${got.peak_dbi.toFixed(2)} / ` +
                     `${want.peak_dbi} dBi, feed ${got.feed_resistance_ohm.toFixed(2)} / ` +
                     `${want.feed_resistance_ohm} ohm`);
      });
      // the table's design beside the best: rhombic-calc's (on a real site the site's own)
      const table = report.table.refused ? null : report.table.bands[0];
      if (!table) assert.equal(tableFigures, null);
      for (const name of table ? [...dbFigures, ...ohmFigures] : []) {
        assert.ok(Math.abs(tableFigures[name] - table[name]) <= (name.endsWith("_ohm") ? 0.1 : 0.01),
                  `the table's ${name}: the page ${tableFigures[name]}, rhombic-calc ${table[name]}`);
      }
      if (text) await sameTextsAsOptimize(page, text);
      assert.equal(await download(page, "best-deck"), deck);
      assert.equal(await download(page, "best-plan-file"), plan);
      assert.deepEqual(goal.report.placement, report.placement ?? null);
      for (const format of stakeoutFormats) {
        const link = page.locator(`#best-stakeout-${format}`);
        if (!(format in stakeout)) {
          assert.equal(await link.count(), 0, format);
          continue;
        }
        assert.equal(await download(page, `best-stakeout-${format}`), stakeout[format], format);
      }
      // with a path: its modes marked on the elevation plot shown, one band each
      const marked = await page.locator("#best-elevation-plot .mode-bands path").count();
      const pathModes = set.fields["path-from"]
        ? JSON.parse((await run(calc, ["path", "--from", set.fields["path-from"], "--to",
                                       set.fields["path-to"], "--format", "json"])).stdout).modes
        : [];
      assert.equal(marked, pathModes.length);
      await page.click("#best-elevation-plot .full");
      await page.waitForFunction(() => document.getElementById("plot-viewer").open, null,
                                 { timeout: patienceMs, polling: 20 });
      assert.equal(await page.locator("#viewer-drawing .mode-bands path").count(),
                   pathModes.length);
      await page.click("#viewer-close");
      if (set.site?.dropped) {
        mkdirSync(artifacts, { recursive: true });
        await page.locator("#optimize").screenshot({
          path: path.join(artifacts, "optimized-path-site-1280px.png") });
        const viewport = page.viewportSize();
        await page.setViewportSize({ width: 400, height: 900 });
        await page.locator("#optimize").screenshot({
          path: path.join(artifacts, "optimized-path-site-400px.png") });
        await page.setViewportSize(viewport);
      }
    });
  }

  test("asked for nothing beyond the page's own files and made no page errors", () => {
    assert.deepEqual(beyondPageFiles(requests, held.server.url), []);
  });
});
