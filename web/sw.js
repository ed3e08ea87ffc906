// Offline copy of the game. Every file of one version is cached under that version's
// name on install; requests are answered from the cache first. A new version installs
// beside the old, takes over at once and deletes the old caches.
"use strict";

const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "pitchline-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("pitchline-") && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== location.origin) return;
  // The page itself is matched without its query (the query carries arguments).
  const key = url.pathname.endsWith("/") ? new Request(url.pathname + "index.html") : event.request;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(key, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
