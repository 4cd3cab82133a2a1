// The page's offline copy. Installing keeps this version's files (their
// names carry their content's hash, stamped in at the build); the page is
// asked of the network first, so that a new version is seen at once and
// replaces the old one, whose files are then dropped. With no network the
// kept files play.
'use strict';
const version = "unstamped";
// The page, its manifest and every file whose name carries its hash (the
// build writes them in).
const files = ['./', 'manifest.webmanifest', "hashed files"];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(version).then(cache => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
      .then(names => Promise.all(names.filter(name => name !== version).map(name => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(() => caches.match('./', {cacheName: version})));
    return;
  }
  event.respondWith(caches.match(request, {cacheName: version, ignoreSearch: true})
      .then(kept => kept || fetch(request)));
});
