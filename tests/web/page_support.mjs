// What the page's tests and its bench share: a static server for the page on 127.0.0.1, and
// Debian's Chromium started headless through playwright-core (from web/node_modules), with no
// browser download and nothing of its own on the network.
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
