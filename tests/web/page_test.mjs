// The web page in headless Chromium: every key script of key_scripts.json is typed into the
// page as real key events (and a paste as a real paste), and the page's 25 rows and cursor,
// read from xterm's buffer, must be those the native program shows on the headless terminal
// for the same keys (rhombic_script_screens). Also: focus on load, no request beyond the page's
// own files, the end and the new start, and a screenshot of the results screen.
//
// node --test tests/web/page_test.mjs, with
//   RHOMBIC_PAGE_DIR        the built page (build/web/page)
//   RHOMBIC_SCRIPT_SCREENS  the native tool (build/default/tests/rhombic_script_screens)
//   RHOMBIC_ARTIFACTS       where the screenshot goes
// The server listens on 127.0.0.1 only; server and browser are closed at the end, however the
// tests went.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { keyPresses, launchChromium, pageFiles, servePage } from "./page_support.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = process.env.RHOMBIC_PAGE_DIR;
const scriptScreens = process.env.RHOMBIC_SCRIPT_SCREENS;
const artifacts = process.env.RHOMBIC_ARTIFACTS;
assert.ok(pageDir && scriptScreens && artifacts,
          "set RHOMBIC_PAGE_DIR, RHOMBIC_SCRIPT_SCREENS and RHOMBIC_ARTIFACTS");

const cases = JSON.parse(readFileSync(path.join(here, "key_scripts.json"), "utf8"));
const patienceMs = 20000;   // generous: a slow machine may be busy with other builds

// One case as a line for the native tool: k<keys>, p<pasted text>, r, separated by tabs.
function toolLine(steps) {
  return steps.map((step) => {
    if (typeof step === "string") return "k" + step;
    if (step.paste !== undefined) return "p" + step.paste.replaceAll("\n", "\\n");
    return "r";
  }).join("\t");
}

function nativeScreens() {
  const output = execFileSync(scriptScreens, {
    input: cases.map((c) => toolLine(c.steps)).join("\n") + "\n",
  }).toString();
  return output.trim().split("\n").map((line) => JSON.parse(line));
}

// What the page shows: the 25 rows of xterm's buffer, the cursor and the program's state.
function pageScreen() {
  const terminal = window.rhombicPage.terminal;
  const buffer = terminal.buffer.active;
  const rows = [];
  for (let y = 0; y < terminal.rows; ++y) {
    rows.push(buffer.getLine(buffer.viewportY + y).translateToString(false));
  }
  const core = terminal._core;   // the cursor's visibility has no public reader
  return {
    rows,
    cursor: [buffer.cursorY + 1, buffer.cursorX + 1],
    cursorVisible: !core.coreService.isCursorHidden,
    state: window.rhombicPage.state,
    exitStatus: window.rhombicPage.exitStatus ?? -1,
  };
}

function differences(expected, shown) {
  const lines = [];
  for (let row = 0; row < 25; ++row) {
    if (expected.rows[row] !== shown.rows[row]) {
      lines.push(`row ${row + 1}: expected "${expected.rows[row].trimEnd()}"`,
                 `        page shows "${(shown.rows[row] ?? "").trimEnd()}"`);
    }
  }
  if (expected.cursor.join() !== shown.cursor.join()) {
    lines.push(`cursor: expected ${expected.cursor}, page has ${shown.cursor}`);
  }
  if (expected.cursorVisible !== shown.cursorVisible) {
    lines.push(`cursor visible: expected ${expected.cursorVisible}, page ${shown.cursorVisible}`);
  }
  const state = expected.ended ? "ended" : "waiting";
  if (shown.state !== state) lines.push(`state: expected ${state}, page is ${shown.state}`);
  if (expected.ended && shown.exitStatus !== expected.exitStatus) {
    lines.push(`exit status: expected ${expected.exitStatus}, page says ${shown.exitStatus}`);
  }
  return lines;
}

// Polls the page until it shows `expected`, up to the deadline; then the differences left.
async function settle(page, expected) {
  const deadline = Date.now() + patienceMs;
  let left;
  do {
    left = differences(expected, await page.evaluate(pageScreen));
    if (left.length === 0) return left;
    await page.waitForTimeout(20);
  } while (Date.now() < deadline);
  return left;
}

async function waitForState(page, state) {
  await page.waitForFunction((wanted) => window.rhombicPage.state === wanted, state,
                             { timeout: patienceMs, polling: 10 });
}

async function paste(page, text) {
  await page.evaluate((pasted) => {
    const data = new DataTransfer();
    data.setData("text/plain", pasted);
    document.querySelector(".xterm-helper-textarea").dispatchEvent(
      new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

async function runSteps(page, steps) {
  for (const step of steps) {
    if (typeof step === "string") {
      for (const key of keyPresses(step)) await page.keyboard.press(key);
    } else if (step.paste !== undefined) {
      await paste(page, step.paste);
    } else {
      // the end: the page's offer to start again has the focus, and Enter takes it
      await waitForState(page, "ended");
      assert.equal(await page.evaluate(() => document.activeElement.id), "start-again");
      await page.keyboard.press("Enter");
      await waitForState(page, "waiting");
    }
  }
}

describe("the page", () => {
  let server;
  let browser;
  let page;
  let expectedScreens;
  const requests = [];

  before(async () => {
    expectedScreens = nativeScreens();
    assert.equal(expectedScreens.length, cases.length);
    server = await servePage(pageDir);
    browser = await launchChromium();
    page = await browser.newPage({ viewport: { width: 1000, height: 700 } });
    page.on("request", (request) => requests.push(request.url()));
    page.on("pageerror", (error) => requests.push("page error: " + error.message));
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test("has the keyboard focus on load and asks for nothing but its own files", async () => {
    await page.goto(server.url);
    await waitForState(page, "waiting");
    const focused = await page.evaluate(() => document.activeElement.className);
    assert.match(focused, /xterm-helper-textarea/);
    for (const url of requests) {
      assert.ok(url.startsWith(server.url) && pageFiles.has(url.slice(server.url.length)),
                `a request beyond the page's own files: ${url}`);
    }
  });

  for (const [index, entry] of cases.entries()) {
    test(`shows what the terminal shows: ${entry.name}`, async () => {
      const expected = expectedScreens[index];
      assert.equal(expected.problem, "", `${entry.name}: ${expected.problem}`);
      await page.goto(server.url);
      await waitForState(page, "waiting");
      await runSteps(page, entry.steps);
      const left = await settle(page, expected);
      assert.deepEqual(left, [], `${entry.name}:\n${left.join("\n")}`);
      if (expected.ended) {
        const status = await page.locator("#status").innerText();
        assert.match(status, /The program has ended\./);
      }
      if (entry.name === "AntennaFitted") {
        mkdirSync(artifacts, { recursive: true });
        await page.locator("#screen").screenshot({ path: path.join(artifacts, "results-screen.png") });
      }
    });
  }

  test("made no page errors and no request elsewhere over all the runs", () => {
    const foreign = requests.filter((url) => !url.startsWith(server.url));
    assert.deepEqual(foreign, []);
  });
});
