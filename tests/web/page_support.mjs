// What the page's tests and its bench share: a static server for the page on 127.0.0.1, and
// Debian's Chromium started headless through playwright-core (from web/node_modules), with no
// browser download and nothing of its own on the network.
import assert from "node:assert/strict";
import { accessSync, constants } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, "../../web/package.json"));
const { chromium } = require("playwright-core");

export { servePage } from "../../web/serve.mjs";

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
// worker and engines among them.
export const pageFiles = new Set(["", "index.html", "xterm.css", "page.css", "xterm.js",
                                  "rhombic.js", "nec_engine.js", "panel.js", "rhombic_page.js",
                                  "rhombic.wasm", "nec_worker.js", "nec2c.js", "nec2c.wasm",
                                  "rhombic_model.js", "rhombic_model.wasm"]);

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
