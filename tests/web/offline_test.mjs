// The page offline in headless Chromium: a first visit installs the service worker, which
// keeps every file of the page; then, with the network cut (Chromium's offline emulation, and
// the server itself closed), a reload loads the program and models the worked case from the
// cache alone, and nothing is asked of any origin but the page's. The manifest names the
// page as an app. Screenshots of the offline page at 1280 and 400 px go to the artifacts. The
// cache answers first, so a new build must still reach the visitor: it takes over once the
// old build's pages are closed, never inside one.
//
// node --test tests/web/offline_test.mjs, with
//   RHOMBIC_PAGE_DIR       the built page
//   RHOMBIC_ARTIFACTS      where the screenshots go
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { keyPresses, launchChromium, pageFiles, servePage } from "./page_support.mjs";

const pageDir = process.env.RHOMBIC_PAGE_DIR;
const artifacts = process.env.RHOMBIC_ARTIFACTS;
assert.ok(pageDir && artifacts, "set RHOMBIC_PAGE_DIR and RHOMBIC_ARTIFACTS");
const patienceMs = 20000;   // generous: a slow machine may be busy with other builds

describe("the page offline", () => {
  let browser;

  before(async () => {
    browser = await launchChromium();
  });

  after(async () => {
    await browser?.close();
  });

  test("the manifest names the page, its start and its icon, all files of the page", () => {
    const manifest = JSON.parse(readFileSync(path.join(pageDir, "manifest.webmanifest"), "utf8"));
    assert.equal(manifest.start_url, "./");
    assert.equal(manifest.display, "standalone");
    assert.ok(manifest.name && manifest.short_name);
    for (const icon of manifest.icons) assert.ok(pageFiles.has(icon.src), icon.src);
    // the build names the worker's cache after the page's files
    assert.match(readFileSync(path.join(pageDir, "service_worker.js"), "utf8"),
                 /const cacheName = "rhombic-page-[0-9a-f]{16}";/);
  });

  for (const width of [1280, 400]) {
    test(`at ${width} px: once visited, the page loads and models with no network`, async () => {
      const server = await servePage(pageDir);
      const context = await browser.newContext({ viewport: { width, height: 900 } });
      try {
        const page = await context.newPage();
        const asked = [];
        const errors = [];
        context.on("request", (request) => asked.push(request.url()));
        page.on("pageerror", (error) => errors.push(error.message));

        // the first visit: the worker installs, keeps the files and takes the page over
        await page.goto(server.url);
        await page.waitForFunction(async () => {
          const registration = await navigator.serviceWorker.ready;
          return registration.active?.state === "activated" &&
                 navigator.serviceWorker.controller !== null;
        }, null, { timeout: 3 * patienceMs, polling: 50 });
        const cached = await page.evaluate(async () => {
          const names = [];
          for (const key of await caches.keys()) {
            for (const request of await (await caches.open(key)).keys()) names.push(request.url);
          }
          return names;
        });
        for (const name of ["", "rhombic.wasm", "nec2c.wasm", "rhombic_model.wasm", "panel.js"]) {
          assert.ok(cached.includes(server.url + name), `${name || "the page"} is not kept`);
        }

        // the network cut: no server, and Chromium offline
        const servedBefore = server.served.length;
        await server.close();
        await context.setOffline(true);
        asked.length = 0;
        await page.reload();
        await page.waitForFunction(() => window.rhombicPage?.state === "waiting", null,
                                   { timeout: patienceMs, polling: 10 });
        for (const key of keyPresses("n14.2<ret>150<ret>400<ret>")) await page.keyboard.press(key);
        await page.waitForFunction(() => window.rhombicPage.panel.figures !== null, null,
                                   { timeout: 3 * patienceMs, polling: 20 });
        const figures = await page.evaluate(() => window.rhombicPage.panel.figures);
        assert.ok(Math.abs(figures.peak_dbi - 16.6) <= 0.1, `peak ${figures.peak_dbi} dBi`);
        assert.match(await page.locator("#verdict-text").innerText(), /^This design splits/);
        assert.equal(server.served.length, servedBefore, "the closed server was reached");
        const foreign = asked.filter((url) => !url.startsWith(server.url) &&
                                              !url.startsWith("blob:"));
        assert.deepEqual(foreign, []);
        assert.ok(asked.some((url) => url.endsWith("/nec2c.wasm")), "no engine was loaded");
        assert.deepEqual(errors, []);
        mkdirSync(artifacts, { recursive: true });
        await page.screenshot({ path: path.join(artifacts, `offline-${width}px.png`) });
      } finally {
        await context.close();
        await server.close();
      }
    });
  }

  test("a new build of the page takes over once the old build's pages are closed", async () => {
    const folder = mkdtempSync(path.join(tmpdir(), "rhombic-page-build-"));
    cpSync(pageDir, folder, { recursive: true });
    const server = await servePage(folder);
    const context = await browser.newContext();
    const buildOf = (page) => page.evaluate(() =>
      document.querySelector("meta[name=rhombic-build]")?.content ?? "first");
    const cacheNames = (page) => page.evaluate(() => caches.keys());
    const until = async (condition, failure) => {
      for (const deadline = Date.now() + 3 * patienceMs; !(await condition());) {
        assert.ok(Date.now() < deadline, failure);
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    };
    try {
      const first = await context.newPage();
      await first.goto(server.url);
      await first.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                                  { timeout: 3 * patienceMs, polling: 50 });
      const firstCaches = await cacheNames(first);
      assert.equal(firstCaches.length, 1);

      // the second build: another page and another worker, as the build writes them
      const html = path.join(folder, "index.html");
      writeFileSync(html, readFileSync(html, "utf8")
        .replace("</head>", '<meta name="rhombic-build" content="second">\n</head>'));
      const worker = path.join(folder, "service_worker.js");
      writeFileSync(worker, readFileSync(worker, "utf8")
        .replace(/rhombic-page-[0-9a-f]+/, "rhombic-page-second"));

      // the browser looks for a new worker on a visit (at the latest a day after the last
      // look); here it is asked to at once. While a page of the first build is open, the new
      // worker waits, and the first build's files are the ones served.
      await first.evaluate(async () =>
        (await navigator.serviceWorker.getRegistration()).update());
      await until(() => first.evaluate(async () =>
        (await navigator.serviceWorker.getRegistration()).waiting?.state === "installed"),
        "the second build's worker never got ready");
      await first.reload();
      assert.equal(await buildOf(first), "first");
      await first.close();

      // with the old pages closed, the next visit gets the second build, and its cache alone
      let second = null;
      await until(async () => {
        await second?.close();
        second = await context.newPage();
        await second.goto(server.url);
        return await buildOf(second) === "second";
      }, "the second build never took over");
      await until(async () => (await cacheNames(second)).join() === "rhombic-page-second",
                  "the first build's files were kept");
    } finally {
      await context.close();
      await server.close();
      rmSync(folder, { recursive: true, force: true });
    }
  });
});
