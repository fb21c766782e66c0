// The page's service worker: once the page has been visited, it loads and models with no
// network. Installing it keeps every file of the page (the program, the NEC engine, the model
// code, the scripts, styles and icon) in one cache; each request of the page's own origin is
// then asked of the server first, the cache refreshed with the answer, and the cached copy
// given when the server cannot be reached. Requests to any other origin are left alone: the
// page makes none.
"use strict";

const cacheName = "rhombic-page-1";
// Every file the page, its workers and its engines ask for; "./" is the page itself.
const pageFiles = [
  "./", "index.html", "page.css", "xterm.css", "xterm.js", "rhombic.js", "rhombic.wasm",
  "panel.js", "rhombic_page.js", "optimizer.js", "optimizer_worker.js", "nec_engine.js",
  "nec_worker.js", "nec2c.js", "nec2c.wasm", "rhombic_model.js", "rhombic_model.wasm",
  "manifest.webmanifest", "icon.svg",
];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(pageFiles.map((name) => new Request(name, { cache: "reload" }))))
    .then(() => self.skipWaiting()));
});

// The caches of earlier versions go; the open pages come under this worker at once.
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== cacheName)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(cacheName).then((cache) => cache.put(request, copy)));
    }
    return response;
  }, () => caches.match(request, { ignoreSearch: true }).then((cached) =>
    cached ?? Response.error())));
});
