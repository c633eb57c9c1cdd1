// Keeps the whole site, the key and its photographs on the phone after the
// first visit, so that the key works in a wood with no network.
//
// tools/web.sh writes the version (a digest of every file listed) and the
// list of files in place of the two markers below: a rebuilt site with any
// changed file is a new version, which replaces the old cache once installed.
'use strict';

const VERSION = '@VERSION@';
const FICHEROS = @FICHEROS@;
const CACHE = 'tarnelo-' + VERSION;

// Each file asked of the server itself, not of the browser's own cache,
// which may hold the version before (a code file kept from an earlier visit
// would stand in a new site for the new one); unchanged files come back
// without their bytes.
self.addEventListener('install', (evento) => {
  evento.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FICHEROS.map((f) => new Request(f, { cache: 'no-cache' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (evento) => {
  evento.waitUntil(
    caches.keys()
      .then((nombres) => Promise.all(nombres
        .filter((n) => n.startsWith('tarnelo-') && n !== CACHE)
        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// Cache first: what was cached is this version's, the photographs and their
// thumbnails included. The page asks only for files the site's build listed,
// nearly always by their very address: a look-up that ignores the query
// walks every file kept, so it is only the second try.
let cacheAbierta = null;
self.addEventListener('fetch', (evento) => {
  const peticion = evento.request;
  if (peticion.method !== 'GET' || new URL(peticion.url).origin !== self.location.origin)
    return;
  cacheAbierta = cacheAbierta || caches.open(CACHE);
  evento.respondWith(cacheAbierta.then(async (cache) =>
    await cache.match(peticion) || await cache.match(peticion, { ignoreSearch: true }) || fetch(peticion)));
});
