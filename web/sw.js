// Offline play: the first load's files are kept in a cache named by the build (tools/web fills in
// @BUILD@), and served from it; a new build's worker fills its own cache and drops the old ones.
'use strict';
const CACHE = 'brindlecote-@BUILD@';
const FILES = ['./', 'index.html', 'page.js', 'brindlecote.js', 'brindlecote.wasm', 'brindlecote.data',
               'manifest.webmanifest', 'icon-256.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('brindlecote-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// Only the page's own files; anything else (analytics uploads) goes to the network untouched.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
