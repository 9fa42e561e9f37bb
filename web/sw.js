// The page's service worker: every file of one build of the page (the
// page, each program's .js and .wasm, the shipped data) is kept in a cache
// named for that build, so the page starts offline. Online, every file
// comes from the server, so a new build is taken as soon as it is served;
// its worker (this file with a new build name) then keeps the new build
// and drops the old one.
'use strict';

const BUILD = '@QP6_BUILD@';
const FILES = [@QP6_FILES@];
const CACHE = 'qp6-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(['./'].concat(FILES)))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((n) => n.startsWith('qp6-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(async () => {
    const cache = await caches.open(CACHE);
    // the page under any query (?program=...) is index.html
    const hit = await cache.match(request, { ignoreSearch: true });
    if (hit) return hit;
    if (request.mode === 'navigate') return (await cache.match('./')) || Response.error();
    return Response.error();
  }));
});
