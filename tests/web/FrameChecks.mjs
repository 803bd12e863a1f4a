// How the page draws, in headless Chromium: the drawing buffer capped at 1.5 pixels per CSS pixel
// with the multisampling chosen by the pixels drawn, on a table of screens.
import { check, firstFrame, newContext, watch } from './PageTools.mjs';

const drawing = (page) => page.evaluate(() => Module.UTF8ToString(Module.ccall('idleward_drawing', 'number', [], [])));

export async function frameChecks(browser, base) {
  // 1. The drawing buffer and its multisampling, by screen.
  const screens = [
    { what: 'a phone at a pixel ratio of 3', viewport: { width: 360, height: 800 }, ratio: 3, expect: '540x1200 1' },
    { what: 'a phone at a pixel ratio of 1', viewport: { width: 360, height: 640 }, ratio: 1, expect: '360x640 4' },
    { what: 'a small phone at a pixel ratio of 2', viewport: { width: 320, height: 568 }, ratio: 2, expect: '480x852 2' },
    { what: 'a tablet at a pixel ratio of 2', viewport: { width: 1024, height: 1366 }, ratio: 2, expect: '1536x2049 1' },
    { what: 'a phone at 3, the full ratio asked for', viewport: { width: 360, height: 800 }, ratio: 3, query: '&scale=3&msaa=4', expect: '1080x2400 4' },
  ];
  for (const s of screens) {
    const ctx = await newContext(browser, { viewport: s.viewport, deviceScaleFactor: s.ratio, isMobile: true, hasTouch: true });
    const page = await ctx.newPage();
    watch(page, s.what);
    await page.goto(base + '?seed=1' + (s.query || ''));
    await firstFrame(page);
    const d = await drawing(page);
    check(d === s.expect, `${s.what} draws ${d} (buffer, samples; ${s.expect} wanted)`);
    await ctx.close();
  }
}
