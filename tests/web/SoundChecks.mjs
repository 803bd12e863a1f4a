// The page's sound, in headless Chromium: it starts with the first touch through an audio worklet
// (no deprecated script processor, whose warning the console shows), and it pauses while the page
// is hidden (headless Chromium never hides a page, so the test fakes it) and goes on once shown.
import { check, firstFrame, frames, newContext, patience, phone, watch } from './PageTools.mjs';

// Makes the page hidden or shown, as the browser does when the player switches away.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);
const audio = (page) => page.evaluate(() => Module.audio && {
  state: Module.audio.context.state,
  pulled: Module.audio.pulled,
  worklet: !!Module.audio.node && Module.audio.node instanceof AudioWorkletNode,
});

export async function soundChecks(browser, base) {
  const ctx = await newContext(browser, phone);
  const page = await ctx.newPage();
  watch(page, 'sound');
  const warnings = [];
  page.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
  await page.goto(base + '?seed=1');
  await firstFrame(page);
  await page.touchscreen.tap(180, 620);
  await page.waitForFunction(() => Module.audio && Module.audio.pulled > 0 && Module.audio.context.state === 'running',
                             null, { timeout: patience }).catch(() => {});
  const started = await audio(page);
  check(!!started && started.worklet && started.state === 'running' && started.pulled > 0,
        `the first touch starts the sound through an audio worklet (${JSON.stringify(started)})`);
  const deprecated = warnings.filter((w) => /ScriptProcessor|deprecated/i.test(w));
  check(deprecated.length === 0, `no deprecation warning about the sound (${deprecated.join(' | ') || 'none'})`);

  await setHidden(page, true);
  await page.waitForFunction(() => Module.audio.context.state === 'suspended', null, { timeout: patience }).catch(() => {});
  const hidden = await audio(page);
  await frames(page, 30);
  const later = await audio(page);
  check(hidden.state === 'suspended' && later.pulled === hidden.pulled,
        `hidden, the sound pauses (${hidden.state}, ${later.pulled - hidden.pulled} samples mixed over 30 frames)`);
  await setHidden(page, false);
  await page.waitForFunction((n) => Module.audio.context.state === 'running' && Module.audio.pulled > n, hidden.pulled,
                             { timeout: patience }).catch(() => {});
  const shown = await audio(page);
  check(shown.state === 'running' && shown.pulled > later.pulled, `shown again, the sound goes on (${shown.state})`);
  await ctx.close();
}
