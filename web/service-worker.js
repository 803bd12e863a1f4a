// The page's service worker: keeps every file of one build in a cache named after the build's
// version, so that the game starts with no network once it has been loaded, and serves from it.
// A new build (a new version here) is fetched into a cache of its own; once it is complete and
// the game that runs has started, it takes over and the old cache is deleted, so the next start
// plays the new build whole (never files of two builds).
const VERSION = '@VERSION@';
const CACHE = 'idleward-' + VERSION;
const FILES = [@FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((name) => new Request(name, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('idleward-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page asks the new build to take over once its game runs (see index.html).
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
