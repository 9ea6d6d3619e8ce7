// Keeps the site for play offline and brings each new version whole. The
// build writes the list of files (the page as "./" only) and the version, a
// digest of them. Each version's files live in a cache of that name; a
// page is answered from the cache of the version it was loaded with, so a
// page still open when the next version takes over never mixes the two.
"use strict";

const VERSION = "@VERSION@";
const FILES = @FILES@;
const PAGE = "./";
// Which version each open page was loaded with: it outlives this worker,
// which the browser stops when idle.
const LOADED = "tarvol-loaded";
const loadedKey = (client) => `loaded/${encodeURIComponent(client)}`;

self.addEventListener("install", (event) => {
  // The files come from the server itself: the browser's HTTP cache may
  // still hold the last version's for as long as the host lets it. The
  // first visit's page fetched most of them a moment ago, so asking the
  // server whether they changed is enough then; a new version's are
  // fetched whole, as a host may keep the old files' dates.
  const cache = self.registration.active ? "reload" : "no-cache";
  event.waitUntil(
    caches.open(VERSION)
      .then((kept) => kept.addAll(FILES.map((name) => new Request(name, { cache }))))
      .then(() => self.skipWaiting()),
  );
});

// The caches there were when this version took over, all older than it
// (a newer version being installed fills its own, which is not among them).
const OLDER = "older";

// Of the older versions' caches, those no page was noted as loaded with
// go. What was noted of a page that is no longer open goes only when
// `prune`: a page still on its way in is not yet among the open ones, but
// once a page of this version shows its first frame, none can be on its
// way to an older one.
const tidy = async (prune) => {
  const open = await self.clients.matchAll({ includeUncontrolled: true, type: "all" });
  const live = new Set(open.map((client) => new URL(loadedKey(client.id), location).href));
  const loaded = await caches.open(LOADED);
  const used = new Set();
  for (const key of await loaded.keys()) {
    if (key.url.endsWith(`/${OLDER}`)) continue;
    if (prune && !live.has(key.url)) await loaded.delete(key);
    else used.add(await (await loaded.match(key)).text());
  }
  const older = await (await loaded.match(OLDER))?.json() ?? [];
  await Promise.all(older.filter((name) => !used.has(name)).map((name) => caches.delete(name)));
  await loaded.put(OLDER, Response.json(older.filter((name) => used.has(name))));
};

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    const older = names.filter((name) => name.startsWith("tarvol-") && name !== LOADED && name !== VERSION);
    await (await caches.open(LOADED)).put(OLDER, Response.json(older));
    await tidy(false);
    await self.clients.claim();
  })());
});

// A page of this version says so once it shows its first frame.
self.addEventListener("message", (event) => {
  if (event.data === "loaded") event.waitUntil(tidy(true));
});

const versionOf = async (client) => {
  if (!client) return VERSION;
  const noted = await (await caches.open(LOADED)).match(loadedKey(client));
  const version = noted ? await noted.text() : VERSION;
  return (await caches.has(version)) ? version : VERSION;
};

const answer = async (request, version) => {
  // The page is kept once, as "./", whichever of its addresses was asked.
  const page = request.mode === "navigate" && new URL(request.url).pathname.endsWith("/index.html");
  return (await caches.match(page ? PAGE : request, { cacheName: version, ignoreSearch: true })) ?? fetch(request);
};

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  if (request.mode === "navigate") {
    const client = event.resultingClientId;
    if (client) {
      event.waitUntil(caches.open(LOADED).then((loaded) => loaded.put(loadedKey(client), new Response(VERSION))));
    }
    event.respondWith(answer(request, VERSION));
  } else {
    event.respondWith(versionOf(event.clientId).then((version) => answer(request, version)));
  }
});
