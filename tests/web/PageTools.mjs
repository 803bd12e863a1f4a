// What the browser tests do with a page of the game: wait for frames, read its save, find and
// tap its controls, look into the browser's database, and keep the list of failed checks.
import fs from 'node:fs';
import path from 'node:path';
import { root } from './PageServer.mjs';

export const failures = [];
export function check(ok, what) {
  console.log((ok ? 'ok    ' : 'FAIL  ') + what);
  if (!ok) failures.push(what);
  return ok;
}

// Every wait is for something the page does (a frame, a commit, a message), never for a time; its
// bound only ends a page that hangs, and is far above any honest run so that a slow, busy
// machine (two loaded cores, SwiftShader drawing a frame in a second) passes as a fast one does.
export const patience = 10 * 60 * 1000;
export async function newContext(browser, options) {
  const ctx = await browser.newContext(options);
  ctx.setDefaultTimeout(patience);
  ctx.setDefaultNavigationTimeout(patience);
  // In every page, betweenCopies(body) runs body at a moment no copy of the save to the browser's
  // database is on its way (so what the database holds is settled) and gives its result.
  await ctx.addInitScript(() => {
    window.betweenCopies = (body) => new Promise((ok) => {
      (function wait() {
        if (Module.page.syncing) return setTimeout(wait, 5);
        ok(body());
      })();
    });
  });
  return ctx;
}

export const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
export const level0 = JSON.parse(fs.readFileSync(path.join(root, 'content/scenes/level0.json'), 'utf8')).JustLevel;

// Errors, and the warnings WebGL gives for a call it refused (a failed copy draws nothing).
export const consoleErrors = [];
export function watch(page, label) {
  page.on('console', (m) => {
    if (m.type() === 'error' || /WebGL|GL_INVALID/.test(m.text())) consoleErrors.push(`${label}: ${m.text()}`);
  });
  page.on('pageerror', (e) => consoleErrors.push(`${label}: ${e.message}`));
}

export async function firstFrame(page, timeout = patience) {
  await page.waitForFunction(() => window.Module && Module.page && Module.page.firstFrameMs > 0, null, { timeout });
  return page.evaluate(() => Module.page.firstFrameMs);
}
export const saveText = (page, key) => page.evaluate((k) => Module.UTF8ToString(Module.ccall('idleward_save_text', 'number', ['string'], [k])), key);
export const saveInt = (page, key) => page.evaluate((k) => Module.ccall('idleward_save_int', 'number', ['string'], [k]), key);
export const objectText = (page, name) => page.evaluate((n) => Module.UTF8ToString(Module.ccall('idleward_object_text', 'number', ['string'], [n])), name);
export const cameraZ = (page) => page.evaluate(() => Module.ccall('idleward_camera', 'number', ['number'], [2]));
export const message = (page) => page.evaluate(() => {
  const m = document.getElementById('message');
  return m.style.display === 'block' ? document.getElementById('message-text').textContent : '';
});

export async function worldToPage(page, p) {
  return page.evaluate(([x, y, z]) => {
    const out = Module._malloc(16);
    const ok = Module.ccall('idleward_world_to_page', 'number', ['number', 'number', 'number', 'number'], [x, y, z, out]);
    const point = [Module.HEAPF64[out >> 3], Module.HEAPF64[(out >> 3) + 1]];
    Module._free(out);
    return ok ? point : null;
  }, p);
}
// Where the shown object of that name is on the page (CSS pixels), or null.
export async function objectToPage(page, name) {
  return page.evaluate((n) => {
    const out = Module._malloc(16);
    const ok = Module.ccall('idleward_object_to_page', 'number', ['string', 'number'], [n, out]);
    const point = [Module.HEAPF64[out >> 3], Module.HEAPF64[(out >> 3) + 1]];
    Module._free(out);
    return ok ? point : null;
  }, name);
}
// Frames the page has run; waits until `count` more have.
export async function frames(page, count) {
  const start = await page.evaluate(() => Module.ccall('idleward_frames', 'number', [], []));
  await page.waitForFunction((n) => Module.ccall('idleward_frames', 'number', [], []) >= n, start + count,
                             { timeout: patience });
}
// A finger tap on the named control or object, as a player taps it; false when it is not shown.
export async function tapObject(page, name) {
  const at = await objectToPage(page, name);
  if (!at) return false;
  await page.touchscreen.tap(at[0], at[1]);
  await frames(page, 5);
  return true;
}
// A tap on the first area of level 0 (for sale in a new save).
export async function buyFirstArea(page) {
  const at = await worldToPage(page, level0.m_unlockFisrt[0].position);
  await page.touchscreen.tap(at[0], at[1]);
  await frames(page, 10);
}
// Waits until the page's copies of the save to the browser's database have gone past `syncs`
// and none is on its way.
export async function synced(page, syncs, timeout = patience) {
  await page.waitForFunction((n) => Module.page.syncs > n && !Module.page.syncing, syncs, { timeout });
}
export const syncs = (page) => page.evaluate(() => Module.page.syncs);
// Opens the game at url on a new save, buys the first area once the first frames have run and
// waits until that purchase is copied to the browser's database.
export async function startAndKeepFirstArea(page, url) {
  await page.goto(url);
  await firstFrame(page);
  await frames(page, 10);
  const n = await syncs(page);
  await buyFirstArea(page);
  await synced(page, n);
}

// What the browser's database holds of the save: every file's path and a SHA-256 of its bytes
// (read with the database's own functions even while a test has replaced them).
export async function storedSave(page) {
  return page.evaluate(() => new Promise((ok, fail) => {
    const open = (window.realIdbOpen || IDBFactory.prototype.open).call(indexedDB, '/save');
    open.onerror = () => fail(String(open.error));
    open.onsuccess = () => {
      const db = open.result;
      const found = [];
      const tx = (window.realIdbTransaction || IDBDatabase.prototype.transaction).call(db, ['FILE_DATA'], 'readonly');
      const cursor = tx.objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return;
        found.push([at.key, at.value.contents]);
        at.continue();
      };
      tx.oncomplete = async () => {
        db.close();
        const out = {};
        for (const [key, bytes] of found) {
          const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes || new Uint8Array()));
          out[key] = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('').slice(0, 16) + ` ${bytes ? bytes.length : 'dir'}`;
        }
        ok(out);
      };
      tx.onerror = () => fail(String(tx.error));
    };
  }));
}
