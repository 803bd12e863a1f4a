// The page in headless Chromium, played with touches as on a phone:
//   node tests/web/browser-test.mjs --page DIR --desktop IDLEWARD [--out DIR] [--measure]
// DIR is the built page (build/web/app/page), IDLEWARD the desktop program whose first frame the
// page's first frame must match. Checks: the first frame matches the desktop's picture of the
// same new save; the first touch starts the sound; a tap buys an area (money down, the purchase in
// the save, the save copied to the browser's database); a drag pans the camera; after a reload
// the money and the bought area are still there; a second tab says the game is open elsewhere and
// does not start; vibration, off in a new save, is switched on by touch in the settings and then
// asks navigator.vibrate for 10 ms when a box opens, and a browser without navigator.vibrate plays
// on; a reload two hours later offers the credit for the time away; nothing is written to the console as an error (nor a refused WebGL call). Writes pictures of the page to --out. With --measure it
// also prints the busy level's frame time, the download sizes and the time to the first frame.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, root, servePage } from './PageServer.mjs';
import {
  cameraZ, check, consoleErrors, failures, firstFrame, frames, level0, newContext, objectToPage, patience, phone,
  saveInt, saveText, tapObject, watch, worldToPage,
} from './PageTools.mjs';
import { loadChecks } from './LoadChecks.mjs';
import { saveChecks } from './SaveChecks.mjs';
import { soundChecks } from './SoundChecks.mjs';
import { frameChecks } from './FrameChecks.mjs';
import { offlineChecks } from './OfflineChecks.mjs';
import { transferChecks } from './TransferChecks.mjs';
import { unloadChecks } from './UnloadChecks.mjs';
import { awayChecks } from './AwayChecks.mjs';

const args = { out: path.join(root, 'build/web/browser-test'), measure: false };
for (let i = 2; i < process.argv.length; ++i) {
  const a = process.argv[i];
  if (a === '--measure') args.measure = true;
  else if (a === '--page' || a === '--desktop' || a === '--out') args[a.slice(2)] = process.argv[++i];
  else throw new Error('unknown argument ' + a);
}
if (!args.page || !args.desktop) throw new Error('--page and --desktop are needed');
args.page = path.resolve(args.page);
fs.mkdirSync(args.out, { recursive: true });

// The page over HTTP on a loopback port, as the README's serve command does; Chromium draws
// with SwiftShader, the renderer every machine without a GPU has (the pictures are compared
// with the desktop's, so they must not depend on the machine's own drivers).
const { server, base } = await servePage(args.page);
const browser = await launch('swiftshader');
// Vibration on, by the settings gear and the panel's switch, and the panel closed again.
async function turnVibrationOn(page) {
  const tapped = (await tapObject(page, 'hud-settings')) && (await tapObject(page, 'haptic')) &&
                 (await tapObject(page, 'settings-close'));
  return tapped && (await saveInt(page, 'Haptic')) === 1 && !(await objectToPage(page, 'settings'));
}
// Mean difference per channel (0-255), the share of pixels off by more than 48 in any channel,
// and the worst 16x16 tile's mean difference: a few missing digits hardly move the first two over
// a whole phone screen but make the tile they were in stand out.
const TILE = 16;
async function compare(page, pngA, pngB) {
  return page.evaluate(async ([a, b, tile]) => {
    const load = async (b64) => createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const [ia, ib] = [await load(a), await load(b)];
    if (ia.width !== ib.width || ia.height !== ib.height) return { size: [ia.width, ia.height, ib.width, ib.height] };
    const read = (img) => {
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const [pa, pb] = [read(ia), read(ib)];
    const w = ia.width, h = ia.height;
    const tilesX = Math.ceil(w / tile);
    const tiles = new Float64Array(tilesX * Math.ceil(h / tile));
    let sum = 0, off = 0;
    for (let i = 0; i < pa.length; i += 4) {
      let worst = 0, here = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(pa[i + c] - pb[i + c]);
        here += d;
        worst = Math.max(worst, d);
      }
      sum += here;
      const p = i / 4;
      tiles[Math.floor(Math.floor(p / w) / tile) * tilesX + Math.floor((p % w) / tile)] += here;
      if (worst > 48) ++off;
    }
    const n = pa.length / 4;
    return { mean: sum / (n * 3), off: off / n, worstTile: Math.max(...tiles) / (tile * tile * 3) };
  }, [pngA.toString('base64'), pngB.toString('base64'), TILE]);
}
// The first frame passes when it matches the desktop's as a whole and in every tile.
// (A correct first frame's worst tile measured 28 of 255, the one with the money painted out 104.)
const matches = (d) => d.mean !== undefined && d.mean < 4 && d.off < 0.02 && d.worstTile < 56;
const described = (d) => d.mean === undefined ? `sizes ${d.size}` :
  `mean difference ${d.mean.toFixed(2)} of 255, ${(d.off * 100).toFixed(2)}% of pixels clearly off, worst tile ${d.worstTile.toFixed(1)}`;
// The picture with a box of the given size (CSS pixels, at a pixel ratio of 2) around a point
// filled with the colour just left of it: text painted out as a broken frame would lose it.
async function paintedOut(page, png, at, size) {
  const b64 = await page.evaluate(async ([data, x, y, w, h]) => {
    const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const [r, gr, b] = g.getImageData(Math.max(0, x - w / 2 - 2), y, 1, 1).data;
    g.fillStyle = `rgb(${r},${gr},${b})`;
    g.fillRect(x - w / 2, y - h / 2, w, h);
    const blob = await c.convertToBlob({ type: 'image/png' });
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }, [png.toString('base64'), Math.round(at[0] * 2), Math.round(at[1] * 2), size[0] * 2, size[1] * 2]);
  return Buffer.from(b64, 'base64');
}

const report = {};
try {
  // 1. The first frame of a new save, against the desktop window's first frame of a new save.
  {
    const desktopPng = path.join(args.out, 'desktop-first-frame.png');
    const fresh = path.join(args.out, 'desktop-save.db');
    for (const f of fs.readdirSync(args.out)) if (f.startsWith('desktop-save.db')) fs.rmSync(path.join(args.out, f));
    execFileSync(args.desktop, ['--size', '720x1280', '--frames', '1', '--seed', '0', '--save', fresh,
                                '--screenshot', desktopPng],
                 { env: { ...process.env, SDL_AUDIODRIVER: 'dummy', LP_NUM_THREADS: process.env.LP_NUM_THREADS || '2' },
                   stdio: ['ignore', 'ignore', 'pipe'] });
    const ctx = await newContext(browser, phone);
    const page = await ctx.newPage();
    watch(page, 'first frame');
    // At the desktop's resolution and multisampling (the page's own cap would draw fewer pixels).
    await page.goto(base + '?seed=0&frames=1&scale=2&msaa=4');
    await firstFrame(page);
    const webPng = await page.locator('#canvas').screenshot({ path: path.join(args.out, 'web-first-frame.png') });
    const desktop = fs.readFileSync(desktopPng);
    const d = await compare(page, webPng, desktop);
    check(matches(d), `the first frame matches the desktop's (${described(d)})`);
    report.firstFrameDifference = d;
    // The check sees missing text: the same frame with the money's digits painted out fails it.
    const money = await objectToPage(page, 'MoneyText');
    const broken = money ? await paintedOut(page, webPng, money, [44, 22]) : null;
    if (broken) fs.writeFileSync(path.join(args.out, 'web-first-frame-no-money.png'), broken);
    const b = broken ? await compare(page, broken, desktop) : { size: 'no money shown' };
    check(!matches(b), `the same frame with the money painted out does not match (${described(b)})`);
    report.noMoneyDifference = b;
    await ctx.close();
  }

  // 2. A phone: a tap buys an area, a drag pans, a reload keeps both, a second tab is refused.
  {
    const ctx = await newContext(browser, phone);
    const page = await ctx.newPage();
    watch(page, 'phone');
    const t0 = Date.now();
    await page.goto(base + '?seed=1');
    report.firstFrameMs = await firstFrame(page);
    report.firstFrameWallMs = Date.now() - t0;
    check(report.firstFrameMs > 0, `the page shows its first frame ${report.firstFrameMs.toFixed(0)} ms after loading`);
    check(await page.evaluate(() => !Module.audio), 'no sound before the first touch');
    const size = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
    check(size[0] === 540 && size[1] === 960, `the canvas draws at 1.5 pixels per CSS pixel (${size[0]}x${size[1]} for 360x640 at 2)`);
    await frames(page, 30);

    const area = level0.m_unlockFisrt[0];
    const key = 'firstlock00';
    const moneyBefore = BigInt(await saveText(page, 'Money'));
    check((await saveInt(page, key)) === 0, 'the first area is for sale in a new save');
    const at = await worldToPage(page, area.position);
    check(at !== null, `the area is on screen at ${at?.map((v) => v.toFixed(0))}`);
    const syncsBefore = await page.evaluate(() => Module.page.syncs);
    await page.touchscreen.tap(at[0], at[1]);
    await frames(page, 10);
    await page.waitForFunction((n) => Module.page.syncs > n && !Module.page.syncing, syncsBefore, { timeout: patience });
    const moneyAfter = BigInt(await saveText(page, 'Money'));
    check((await saveInt(page, key)) === 1, 'a touch tap bought the area (the save says so)');
    check(moneyAfter < moneyBefore, `the purchase cost money (${moneyBefore} -> ${moneyAfter})`);
    await frames(page, 30);
    await page.screenshot({ path: path.join(args.out, 'phone-after-tap.png') });
    await page.waitForFunction(() => Module.audio && Module.audio.pulled > 0, null, { timeout: patience })
      .catch(() => {});
    const sound = await page.evaluate(() => Module.audio && [Module.audio.context.state, Module.audio.pulled]);
    check(sound && sound[0] === 'running' && sound[1] > 0,
          `the first touch starts the sound (${sound ? sound[0] + ', ' + sound[1] + ' samples mixed' : 'no audio'})`);

    // A finger dragged down the middle of the screen moves the view along the level.
    const cdp = await ctx.newCDPSession(page);
    const touch = (type, y) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x: 180, y, id: 7 }] });
    const zBefore = await cameraZ(page);
    await touch('touchStart', 260);
    for (let y = 280; y <= 460; y += 20) {
      await touch('touchMove', y);
      await frames(page, 1);
    }
    await touch('touchEnd', 460);
    await frames(page, 20);
    const zAfter = await cameraZ(page);
    check(Math.abs(zAfter - zBefore) > 0.2, `a drag pans the camera (z ${zBefore.toFixed(2)} -> ${zAfter.toFixed(2)})`);
    const scrolled = await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]);
    check(scrolled[0] === 0 && scrolled[1] === 0 && scrolled[2] === 1, 'the page itself neither scrolls nor zooms');

    await page.reload();
    await firstFrame(page);
    await frames(page, 30);
    const moneyReloaded = BigInt(await saveText(page, 'Money'));
    check((await saveInt(page, key)) === 1, 'after a reload the area is still bought');
    check(moneyReloaded === moneyAfter, `after a reload the money is still there (${moneyAfter} -> ${moneyReloaded})`);
    await page.screenshot({ path: path.join(args.out, 'phone-after-reload.png') });

    const second = await ctx.newPage();
    watch(second, 'second tab');
    await second.goto(base);
    await second.waitForFunction(() => document.getElementById('message').style.display === 'block', null, { timeout: patience });
    const text = await second.evaluate(() => document.getElementById('message').textContent);
    const played = await second.evaluate(() => !!(window.Module && Module.page && Module.page.firstFrameMs));
    check(/another tab/.test(text) && !played, `a second tab does not play and says why ("${text}")`);
    await second.close();
    await ctx.close();
  }

  // 3. Without WebGL2 the page says so.
  {
    const ctx = await newContext(browser, phone);
    const page = await ctx.newPage();
    await page.addInitScript(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
      };
    });
    await page.goto(base);
    const text = await page.evaluate(() => document.getElementById('message-text').textContent);
    const buttons = await page.evaluate(() => Array.from(document.querySelectorAll('#message button'), (b) => b.textContent));
    check(/WebGL 2/.test(text) && buttons.join() === 'Try again',
          `without WebGL2 the page says so, with a button to try again ("${text.slice(0, 60)}..." [${buttons.join('] [')}])`);
    await ctx.close();
  }

  // 4. Vibration, recorded where the page asks navigator.vibrate: off in a new save (a purchase
  //    asks nothing), switched on by touch in the settings, then opening a box asks for 10 ms.
  {
    const ctx = await newContext(browser, phone);
    await ctx.addInitScript(() => {
      window.vibrations = [];
      Object.defineProperty(navigator, 'vibrate', {
        configurable: true,
        value: (pattern) => { window.vibrations.push(pattern); return true; },
      });
    });
    const page = await ctx.newPage();
    watch(page, 'vibration');
    await page.goto(base + '?seed=1');
    await firstFrame(page);
    await frames(page, 10);
    const area = await worldToPage(page, level0.m_unlockFisrt[0].position);
    await page.touchscreen.tap(area[0], area[1]);
    await frames(page, 60);
    const quiet = await page.evaluate(() => window.vibrations.slice());
    check((await saveInt(page, 'firstlock00')) === 1 && quiet.length === 0,
          `with vibration off (a new save) a purchase does not vibrate (asked ${JSON.stringify(quiet)})`);
    check(await turnVibrationOn(page), 'taps on the settings gear and the vibration switch turn vibration on (the save says so)');
    const before = await page.evaluate(() => window.vibrations.length);
    const opened = await tapObject(page, 'UnlockBox0');
    await frames(page, 30);
    const asked = await page.evaluate((n) => window.vibrations.slice(n), before);
    check(opened && asked.length > 0 && asked.every((ms) => ms === 10),
          `with vibration on, opening a box asks the browser for 10 ms vibrations (asked ${JSON.stringify(asked)})`);
    await ctx.close();
  }

  // 5. A browser without navigator.vibrate: with vibration switched on, a purchase (which asks
  //    for a vibration) still plays, with nothing in the console.
  {
    const ctx = await newContext(browser, phone);
    await ctx.addInitScript(() => { delete Navigator.prototype.vibrate; });
    const page = await ctx.newPage();
    watch(page, 'no vibrate');
    await page.goto(base + '?seed=1');
    await firstFrame(page);
    await frames(page, 10);
    const missing = await page.evaluate(() => typeof navigator.vibrate === 'undefined');
    // A page that stopped would time out here: that is a failure of this check, not of the test.
    const play = async () => {
      const on = await turnVibrationOn(page);
      const area = await worldToPage(page, level0.m_unlockFisrt[0].position);
      await page.touchscreen.tap(area[0], area[1]);
      await frames(page, 60);
      const bought = (await saveInt(page, 'firstlock00')) === 1;
      return `on ${on}, bought ${bought}`;
    };
    const played = await play().catch((e) => `stopped: ${e.message.split('\n')[0]}`);
    const errors = consoleErrors.filter((e) => e.startsWith('no vibrate:'));
    check(missing && played === 'on true, bought true' && errors.length === 0,
          'without navigator.vibrate, vibration on, a purchase (which vibrates) plays on without a console error' +
          ` (no vibrate ${missing}, ${played}${errors.length ? ', ' + errors.join(' | ').slice(0, 300) : ''})`);
    await ctx.close();
  }

  // 6. The save in trouble (tests/web/SaveChecks.mjs).
  await saveChecks(browser, base);

  // 7. Loading, and downloads that fail, and a lost context (tests/web/LoadChecks.mjs).
  await loadChecks(browser, base);

  // 8. The sound: an audio worklet, paused while the page is hidden (tests/web/SoundChecks.mjs).
  await soundChecks(browser, base);

  // 9. The drawing buffer by screen, and the frame-rate setting (tests/web/FrameChecks.mjs).
  await frameChecks(browser, base);

  // 10. Installable and offline, and a new build taking over (tests/web/OfflineChecks.mjs).
  await offlineChecks(browser, args.page);

  // 11. The save exported and imported, with the desktop program (tests/web/TransferChecks.mjs).
  await transferChecks(browser, base, args.desktop);

  // 12. A payment just before the page closes (tests/web/UnloadChecks.mjs).
  await unloadChecks(browser, base);

  // 13. Time away: a reload two hours later, collect, and a frozen tab (tests/web/AwayChecks.mjs).
  await awayChecks(browser, base);

  check(consoleErrors.length === 0, 'no errors in the console' + (consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''));

  if (args.measure) {
    const ctx = await newContext(browser, { viewport: { width: 720, height: 1280 }, deviceScaleFactor: 1 });
    const page = await ctx.newPage();
    await page.goto(base + '?seed=1');
    await firstFrame(page);
    // (scripts/web-frame-time sets this against the desktop's in the same run)
    report.webBusyFrame = JSON.parse(await page.evaluate(() => Module.UTF8ToString(
      Module.ccall('idleward_measure_busy', 'number', ['number', 'number'], [600, 300]))) || 'null');
    await ctx.close();
    report.download = {};
    for (const f of ['idleward.wasm', 'idleward.data', 'idleward.js', 'index.html']) {
      const bytes = fs.readFileSync(path.join(args.page, f));
      report.download[f] = { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
    }
    report.download.total = Object.values(report.download).reduce(
      (t, s) => ({ raw: t.raw + s.raw, gzip: t.gzip + s.gzip }), { raw: 0, gzip: 0 });
    check(report.download.total.gzip <= 2 * 1024 * 1024, `the download is at most 2 MB gzipped (${report.download.total.gzip} bytes)`);
  }
} finally {
  await browser.close();
  server.close();
}
console.log(JSON.stringify(report, null, 2));
if (failures.length) {
  console.log(`${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('all checks passed');
