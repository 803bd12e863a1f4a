// The page as an installed app, in headless Chromium: its manifest, a service worker that keeps
// every file of the build, so that after one load the game starts with the server stopped, and a
// new build served later that replaces the old one whole on the start after next.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { buyFirstArea, check, firstFrame, newContext, phone, saveInt, watch } from './PageTools.mjs';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png' };

// A server of `dir` on one port that can be stopped and started again (as a site goes away and
// comes back with a new build).
function siteOf(dir) {
  const site = { dir, port: 0, server: null, sockets: new Set() };
  site.start = () => new Promise((ok) => {
    site.server = http.createServer((req, res) => {
      const name = path.join(site.dir, path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)));
      const file = name.endsWith('/') ? path.join(name, 'index.html') : name;
      if (!file.startsWith(site.dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
      fs.createReadStream(file).pipe(res);
    });
    site.server.on('connection', (s) => { site.sockets.add(s); s.on('close', () => site.sockets.delete(s)); });
    site.server.listen(site.port, '127.0.0.1', () => { site.port = site.server.address().port; ok(); });
  });
  site.stop = () => new Promise((ok) => {
    site.sockets.forEach((s) => s.destroy());
    site.server.close(() => ok());
  });
  return site;
}

export async function offlineChecks(browser, pageDir) {
  const site = siteOf(path.resolve(pageDir));
  await site.start();
  const base = `http://127.0.0.1:${site.port}/index.html`;
  const ctx = await newContext(browser, phone);
  let page = await ctx.newPage();
  watch(page, 'offline');
  await page.goto(base + '?seed=1');
  await firstFrame(page);

  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    return link ? (await fetch(link.href)).json() : null;
  });
  check(!!manifest && manifest.display === 'standalone' && manifest.orientation === 'portrait' && !!manifest.theme_color &&
        ['192x192', '512x512'].every((s) => manifest.icons.some((i) => i.sizes === s)),
        `the page names a manifest: standalone, portrait, a theme colour, icons of 192 and 512 (${manifest ? manifest.name : 'none'})`);
  const icons = await page.evaluate(async () => Promise.all(['icon-192.png', 'icon-512.png'].map(async (name) => {
    const bitmap = await createImageBitmap(await (await fetch(name)).blob());
    return `${bitmap.width}x${bitmap.height}`;
  })));
  check(icons.join() === '192x192,512x512', `its icons are pictures of those sizes (${icons.join(', ')})`);

  // The worker has kept every file once it is active.
  const kept = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const cache = await caches.open(names.find((n) => n.startsWith('idleward-')));
    return { active: !!registration.active, files: (await cache.keys()).map((r) => new URL(r.url).pathname.split('/').pop()) };
  });
  check(kept.active && ['index.html', 'idleward.js', 'idleward.wasm', 'idleward.data'].every((f) => kept.files.includes(f)),
        `after the first load a service worker keeps the build (${kept.files.join(', ')})`);
  await buyFirstArea(page);

  await site.stop();
  await page.reload();
  const offline = await firstFrame(page).then(() => true, () => false);
  check(offline && (await saveInt(page, 'firstlock00')) === 1, 'with the server stopped a reload plays, with the save as it was');
  await page.close();
  page = await ctx.newPage();
  watch(page, 'offline, a new tab');
  await page.goto(base + '?seed=1').catch(() => {});
  check(await firstFrame(page).then(() => true, () => false), 'with the server stopped the game also starts in a new tab');

  // A new build: the same files with another index.html (a mark in it) and so another version.
  const next = fs.mkdtempSync(path.join(os.tmpdir(), 'idleward-next-build-'));
  for (const f of fs.readdirSync(site.dir)) fs.copyFileSync(path.join(site.dir, f), path.join(next, f));
  fs.appendFileSync(path.join(next, 'index.html'), '<!-- the next build -->\n');
  const sw = fs.readFileSync(path.join(next, 'service-worker.js'), 'utf8');
  fs.writeFileSync(path.join(next, 'service-worker.js'), sw.replace(/const VERSION = '([0-9a-f]+)'/, "const VERSION = '$1-next'"));
  site.dir = next;
  await site.start();
  // The reload finds the new worker; it fetches the new build whole and takes over once the game
  // runs; the start after that plays the new build, from one cache only.
  await page.reload();
  await firstFrame(page);
  const oneNewCache = () => page.evaluate(async () => {
    const names = (await caches.keys()).filter((k) => k.startsWith('idleward-'));
    return names.length === 1 && names[0].endsWith('-next');
  });
  // Waits for the worker (an event of the page's, not a time): each look is a frame apart.
  while (!(await oneNewCache())) await page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => ok())));
  await page.reload();
  await firstFrame(page);
  const state = await page.evaluate(async () => ({ caches: (await caches.keys()).filter((k) => k.startsWith('idleward-')) }));
  const served = await page.evaluate(async () => (await (await fetch('index.html')).text()).includes('the next build'));
  check(state.caches.length === 1 && state.caches[0].endsWith('-next') && served,
        `a new build served replaces the old one whole (caches ${state.caches.join(', ')})`);
  await ctx.close();
  await site.stop();
  fs.rmSync(next, { recursive: true, force: true });
}
