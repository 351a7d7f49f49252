// The page's offline copy. The versioned files (their names carry a hash of
// their bytes) never change, so they come from the cache first; the page
// itself and its list of files are asked of the network first, so a new
// build shows at once, and come from the cache when there is no network.
var CACHE = "dashers";
var SHELL = ["./", "files.json", "manifest.webmanifest", "favicon.ico", "icon-192.png", "icon-512.png",
  "icon-maskable-512.png"];

function versioned(url) { return /\.[0-9a-f]{12}\.(js|wasm|data)$/.test(new URL(url).pathname); }

// Keeps this build's files: the shell, and the versioned files files.json names.
function fill() {
  return caches.open(CACHE).then(function (cache) {
    return cache.addAll(SHELL).then(function () { return cache.match("files.json"); }).then(function (r) {
      return r.json();
    }).then(function (list) {
      var keep = {};
      list.files.forEach(function (f) { keep[new URL(f.url, self.registration.scope).href] = true; });
      return cache.keys().then(function (keys) {
        // Older builds' versioned files go.
        return Promise.all(keys.filter(function (k) { return versioned(k.url) && !keep[k.url]; })
          .map(function (k) { return cache.delete(k); }));
      }).then(function () {
        return Promise.all(Object.keys(keep).map(function (url) {
          return cache.match(url).then(function (hit) { return hit || cache.add(url); });
        }));
      });
    });
  });
}

self.addEventListener("install", function (e) {
  self.skipWaiting();
  e.waitUntil(fill());
});
self.addEventListener("activate", function (e) { e.waitUntil(self.clients.claim()); });

self.addEventListener("fetch", function (e) {
  var req = e.request;
  if (req.method !== "GET" || new URL(req.url).origin !== self.location.origin) return;
  if (versioned(req.url)) {
    e.respondWith(caches.open(CACHE).then(function (cache) {
      return cache.match(req).then(function (hit) {
        return hit || fetch(req).then(function (r) {
          if (r.ok) cache.put(req, r.clone());
          return r;
        });
      });
    }));
    return;
  }
  e.respondWith(fetch(req).then(function (r) {
    if (r.ok && (req.mode === "navigate" || SHELL.some(function (s) { return new URL(s, self.registration.scope).href === req.url; }))) {
      var copy = r.clone();
      caches.open(CACHE).then(function (cache) {
        cache.put(req.mode === "navigate" ? "./" : req, copy);
        // A new list of files: fetch the new build's files in the background.
        if (req.url.endsWith("/files.json")) fill();
      });
    }
    return r;
  }).catch(function () {
    return caches.match(req.mode === "navigate" ? "./" : req, { ignoreSearch: true }).then(function (hit) {
      return hit || Response.error();
    });
  }));
});
