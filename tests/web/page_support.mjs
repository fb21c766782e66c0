// What the page's tests and its bench share: a static server for the page on 127.0.0.1, and
// Debian's Chromium started headless through playwright-core (from web/node_modules), with no
// browser download and nothing of its own on the network.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before } from "node:test";
import { accessSync, constants, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, "../../web/package.json"));
const { chromium } = require("playwright-core");

import { servePage } from "../../web/serve.mjs";

export { servePage };

// The first executable `name` on PATH.
export function findOnPath(name) {
  for (const dir of (process.env.PATH ?? "").split(path.delimiter)) {
    const candidate = path.join(dir || ".", name);
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not here
    }
  }
  throw new Error(`${name} is not on PATH (Debian package chromium)`);
}

// The files the page itself asks for ("" is the folder, which gives index.html), the model's
// worker and engines and the optimizer's among them.
export const pageFiles = new Set(["", "index.html", "xterm.css", "page.css", "xterm.js",
                                  "rhombic.js", "nec_engine.js", "optimizer.js",
                                  "optimizer_worker.js", "panel.js", "rhombic_page.js",
                                  "rhombic.wasm", "nec_worker.js", "nec2c.js", "nec2c.wasm",
                                  "rhombic_model.js", "rhombic_model.wasm",
                                  "service_worker.js", "manifest.webmanifest", "icon.svg"]);

// Headless, and quiet on the network: no QUIC, no first-run, no background or component
// updates, no sync.
export const chromiumFlags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync"];

// Chromium from RHOMBIC_CHROMIUM or else PATH, with `moreFlags` besides; its sandbox cannot
// run as root, so as root (CI) it runs without.
export function launchChromium(moreFlags = []) {
  const asRoot = process.getuid?.() === 0;
  return chromium.launch({
    executablePath: process.env.RHOMBIC_CHROMIUM || findOnPath("chromium"),
    headless: true,
    chromiumSandbox: !asRoot,
    args: [...chromiumFlags, ...moreFlags],
  });
}

// The key names of the key-script notation, as the keys a person presses.
const namedKeys = {
  ret: "Enter", esc: "Escape", bs: "Backspace", tab: "Tab", "c-c": "Control+c", sp: "Space",
  lt: "<", left: "ArrowLeft", right: "ArrowRight", up: "ArrowUp", down: "ArrowDown",
  home: "Home", end: "End", ins: "Insert", del: "Delete",
  f1: "F1", f2: "F2", f3: "F3", f4: "F4", f5: "F5", f6: "F6", f7: "F7", f8: "F8",
  f10: "F10", f12: "F12",
};

// The keys a person presses for `script`, in the key-script notation ("14.2<ret>").
export function keyPresses(script) {
  const presses = [];
  for (let at = 0; at < script.length; ++at) {
    if (script[at] !== "<") {
      presses.push(script[at]);
      continue;
    }
    const close = script.indexOf(">", at);
    const name = script.slice(at + 1, close);
    assert.ok(close > at && name in namedKeys, `unknown key name <${name}>`);
    presses.push(namedKeys[name]);
    at = close;
  }
  return presses;
}

// Records in `requests` every URL that `page` asks for, and each error it throws.
export function recordRequests(page, requests) {
  page.on("request", (request) => requests.push(request.url()));
  page.on("pageerror", (error) => requests.push("page error: " + error.message));
}

// The requests (as recordRequests keeps them) for anything but the page's own files served
// at `url`, and the page's errors.
export function beyondPageFiles(requests, url) {
  return requests.filter((asked) => !asked.startsWith("blob:") &&
    !(asked.startsWith(url) && pageFiles.has(asked.slice(url.length))));
}

// The text of the file that a click on `link` (a locator) downloads.
export async function downloadOf(page, link) {
  const [started] = await Promise.all([page.waitForEvent("download"), link.click()]);
  return readFileSync(await started.path(), "utf8");
}

// The text of the file that a click on the link `id` downloads.
export function download(page, id) {
  return downloadOf(page, page.locator(`#${id}`));
}

// rhombic-calc (`calc`) with `args`, its engine a stand-in that gives `outputs` in turn (what
// the page's nec2c wrote for the figures' deck and then for its refinement), so that the tool
// and the page read the same engine output.
export function calcOnOutput(calc, args, ...outputs) {
  const folder = mkdtempSync(path.join(tmpdir(), "rhombic-replay-"));
  try {
    const engine = path.join(folder, "replay-engine");
    outputs.forEach((output, at) => writeFileSync(path.join(folder, `page-${at}.out`), output));
    writeFileSync(engine, "#!/bin/sh\n# -i DECK -o OUTPUT: gives the page's outputs in turn\n" +
                          'n=$(cat "$RHOMBIC_REPLAY/runs" 2>/dev/null || echo 0)\n' +
                          'echo $((n + 1)) > "$RHOMBIC_REPLAY/runs"\n' +
                          'cp "$RHOMBIC_REPLAY/page-$n.out" "$4"\n', { mode: 0o755 });
    return execFileSync(calc, [...args, "--engine", engine],
                        { env: { ...process.env, RHOMBIC_REPLAY: folder } }).toString();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// A sentence of the page in a terminal's spelling: "8 degrees" for "8°", "-" for "−".
export function plainSpelling(text) {
  return text.replaceAll("\u2212", "-").replaceAll("\u00b0", " degrees");
}

// `page` at the page served at `url`, with the design of `keys` (key-script notation) on the
// results screen, once the panel has modelled it and offers the optimizer; each wait up to
// `patienceMs` (the model's three times that).
export async function openOnTheDesign(page, url, keys, patienceMs) {
  await page.goto(url);
  await page.waitForFunction(() => window.rhombicPage?.state === "waiting", null,
                             { timeout: patienceMs, polling: 10 });
  for (const key of keyPresses(keys)) await page.keyboard.press(key);
  await page.waitForFunction(() => window.rhombicPage.panel.figures !== null &&
                             !document.getElementById("optimize-button").disabled, null,
                             { timeout: 3 * patienceMs, polling: 20 });
}

// For the tests of a describe block: the page of `dir` served and Chromium started before
// them, both closed after them however they went. Gives { server, browser }, filled in before.
export function servedAndLaunched(dir) {
  const held = { server: null, browser: null };
  before(async () => {
    held.server = await servePage(dir);
    held.browser = await launchChromium();
  });
  after(async () => {
    await held.browser?.close();
    await held.server?.close();
  });
  return held;
}
