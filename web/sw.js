// The page's service worker: once visited, the page works without a network. Every request
// goes to the network first (revalidated, never a stale copy of the browser's cache), so the
// next visit gets a new build; the copy kept here answers only when the network does not.
'use strict';

var CACHE = 'glyforge-page';
var FILES = ['./', 'page.js', 'sheets.js', 'glyforge.js', 'glyforge.wasm', 'manifest.webmanifest', 'icon.svg'];

// The page itself is kept once, whatever its address asks for (?program=...).
function keyOf(request) {
  if (request.mode === 'navigate') return new URL('./', self.registration.scope).href;
  var url = new URL(request.url);
  url.search = '';
  return url.href;
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (file) { return new Request(file, { cache: 'no-cache' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request, { cache: 'no-cache' }).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { return cache.put(keyOf(request), copy); });
    }
    return response;
  }, function () {
    return caches.match(keyOf(request)).then(function (kept) { return kept || Response.error(); });
  }));
});
