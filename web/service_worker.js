// The page's service worker: once the page has been visited, it loads and models with no
// network. Installing it keeps every file of the page (the program, the NEC engine, the model
// code, the scripts, styles and icon) in one cache, named after the build's files; each
// request of the page's own origin is then answered from that cache, without waiting for the
// server, and asked of the server only for a file the cache lacks. A new build of the page
// comes with a new worker (its cache has another name): the browser installs it beside the
// running one, and it takes over once no page of the old build is open, so a page never
// mixes the files of two builds. Requests to any other origin are left alone: the page makes
// none.
"use strict";

const cacheName = "rhombic-page-@PAGE_VERSION@";   // the build writes in its files' sum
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
    // the first worker takes over at once; a later one waits for the old build's pages to close
    .then(() => (self.registration.active ? undefined : self.skipWaiting())));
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
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((cached) => cached ?? fetch(request)));
});
