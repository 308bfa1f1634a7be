// The game's files for playing offline, kept under one version. A new version is taken
// whole into a cache of its own while the old one still serves; only then, at the next
// start of the game (index.html asks for it), does it take over and the old cache go.
// Nothing is ever answered from a cache of another version, and a file whose name does
// not carry its content's hash is checked with the server past the browser's HTTP
// cache, so that no copy of an older one slips in.
// scripts/web_bundle.py fills in the version and the files.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const HASHED = @HASHED@;  // named by their content: any copy of one is the right one
const CACHE = "stuntline-" + VERSION;
const PAGE = FILES[0];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((name) => new Request(name, { cache: HASHED.includes(name) ? "default" : "no-cache" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("stuntline-") && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

// The name of a request inside the game's folder, or null outside it.
function nameOf(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  if (request.mode === "navigate" && (name === "" || name === PAGE)) return PAGE;
  return FILES.includes(name) ? name : null;
}

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const name = nameOf(event.request);
  if (!name) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name))
    .then((kept) => kept || fetch(event.request)));
});
