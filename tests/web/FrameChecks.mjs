// How the page draws, in headless Chromium: the drawing buffer capped at 1.5 pixels per CSS pixel
// with the multisampling chosen by the pixels drawn, on a table of screens; and the frame-rate
// setting honoured on a 60 Hz display (the test drives the page's animation frames and its clock
// itself, so the count does not depend on how fast the machine draws).
import { check, firstFrame, newContext, saveInt, tapObject, watch } from './PageTools.mjs';

const drawing = (page) => page.evaluate(() => Module.UTF8ToString(Module.ccall('idleward_drawing', 'number', [], [])));

// Replaces the browser's animation frames and clock with ones the test steps: step(n) shows n
// frames of a 60 Hz display and returns how many game frames ran.
async function takeOverFrames(page) {
  await page.evaluate(() => {
    let now = performance.now();
    let waiting = [];
    performance.now = () => now;
    window.requestAnimationFrame = (f) => { waiting.push(f); return waiting.length; };
    window.framesAskedFor = () => waiting.length;
    window.showFrames = (n) => {
      const start = Module.ccall('idleward_frames', 'number', [], []);
      for (let i = 0; i < n; ++i) {
        now += 1000 / 60;
        const due = waiting;
        waiting = [];
        due.forEach((f) => f(now));
      }
      return Module.ccall('idleward_frames', 'number', [], []) - start;
    };
  });
  // The frame the browser had already asked for comes once more; after it only the test's come.
  await page.waitForFunction(() => window.framesAskedFor() > 0);
  return (n) => page.evaluate((count) => window.showFrames(count), n);
}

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

  // 2. The frame-rate setting: 120 (the default) runs every frame of a 60 Hz display, 30 (two
  //    taps on the setting) every other one.
  {
    const ctx = await newContext(browser, { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    const page = await ctx.newPage();
    watch(page, 'frame rate');
    await page.goto(base + '?seed=1');
    await firstFrame(page);
    const set = (await tapObject(page, 'hud-settings')) && (await tapObject(page, 'fps')) && (await tapObject(page, 'fps')) &&
                (await tapObject(page, 'settings-close'));
    check(set && (await saveInt(page, 'settings.fps')) === 30, 'two taps on the frame-rate setting choose 30');
    const show = await takeOverFrames(page);
    const at30 = await show(120);
    check(Math.abs(at30 - 60) <= 1, `with 30 chosen, 120 frames of a 60 Hz display run ${at30} game frames (60 wanted)`);
    await ctx.close();
  }
  {
    const ctx = await newContext(browser, { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    const page = await ctx.newPage();
    await page.goto(base + '?seed=1');
    await firstFrame(page);
    const show = await takeOverFrames(page);
    const at120 = await show(120);
    check(at120 === 120, `with 120 chosen (a new save), 120 frames of a 60 Hz display run ${at120} game frames`);
    await ctx.close();
  }
}
