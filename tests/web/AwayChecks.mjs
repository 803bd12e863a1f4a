// Time away on the page, in headless Chromium: the page's wall clock (Date.now, what the game's
// clock reads) is moved on as if the player had been away. A reload two hours later shows the
// welcome-back panel, `collect` pays the credit in once, and a reload right after shows nothing;
// a tab the browser froze (as it does a hidden one) for an hour is credited on its first frame
// back.
import {
  buyFirstArea, check, firstFrame, frames, newContext, objectText, objectToPage, patience, phone, saveText,
  synced, syncs, tapObject, watch,
} from './PageTools.mjs';

const money = async (page) => BigInt((await saveText(page, 'Money')) || '0');
const pending = async (page) => BigInt((await saveText(page, 'away.pending')) || '0');
const secondsAway = async (page) => Number((await saveText(page, 'away.seconds')) || '0');
const panelShown = (page) => page.waitForFunction(() => {
  const out = Module._malloc(16);
  const ok = Module.ccall('idleward_object_to_page', 'number', ['string', 'number'], ['welcome-back', out]);
  Module._free(out);
  return ok;
}, null, { timeout: patience });
// Moves the page's wall clock `seconds` further on (kept over reloads of the tab).
const moveClock = (page, seconds) => page.evaluate((s) => {
  sessionStorage.setItem('test.clockShift', String(Number(sessionStorage.getItem('test.clockShift') || 0) + s));
}, seconds);
// The same from the next load of the tab on: the time passes while the page is closed, so the
// page that closes commits at its own time, as a page closed by the player does.
const moveClockAtReload = (page, seconds) => page.evaluate((s) => {
  sessionStorage.setItem('test.clockShiftNext', String(s));
}, seconds);

export async function awayChecks(browser, base) {
  const ctx = await newContext(browser, phone);
  await ctx.addInitScript(() => {
    const real = Date.now.bind(Date);
    const next = Number(sessionStorage.getItem('test.clockShiftNext') || 0);
    if (next) {
      sessionStorage.setItem('test.clockShift', String(Number(sessionStorage.getItem('test.clockShift') || 0) + next));
      sessionStorage.removeItem('test.clockShiftNext');
    }
    Date.now = () => real() + 1000 * Number(sessionStorage.getItem('test.clockShift') || 0);
  });
  const page = await ctx.newPage();
  watch(page, 'away');
  await page.goto(base + '?seed=1');
  await firstFrame(page);
  await frames(page, 10);
  await buyFirstArea(page);
  const opened = await tapObject(page, 'UnlockBox0');
  // The shop earns (its first payment is committed and copied), so it has something to credit.
  const start = await money(page);
  await page.waitForFunction((m) => BigInt(Module.UTF8ToString(Module.ccall('idleward_save_text', 'number',
    ['string'], ['Money'])) || '0') > BigInt(m), String(start), { timeout: patience });
  const n = await syncs(page);
  await synced(page, n);
  check(opened && !(await objectToPage(page, 'welcome-back')), 'a shop played without a break shows no welcome-back panel');

  // Two hours later.
  await moveClockAtReload(page, 2 * 3600);
  await page.reload();
  await firstFrame(page);
  await panelShown(page);
  const away = await objectText(page, 'welcome-away');
  const earned = await objectText(page, 'welcome-earned');
  const credit = await pending(page);
  const seconds = await secondsAway(page);
  check(seconds >= 7200 && seconds < 7200 + 120 && credit > 0n && /^You were away 2 h [0-9] min\.$/.test(away) && earned.startsWith("+"),
        `a reload two hours later shows the welcome-back panel ("${away}", "${earned}", ${seconds} s, ${credit} waiting)`);
  const before = await money(page);
  const n2 = await syncs(page);
  const collected = await tapObject(page, 'collect');
  const after = await money(page);
  await synced(page, n2);
  check(collected && !(await objectToPage(page, 'welcome-back')) && (await pending(page)) === 0n && after >= before + credit &&
        after < before + 2n * credit,
        `collect pays the credit in once and the panel goes (${before} + ${credit} -> ${after})`);

  // A reload right after: nothing is owed.
  await page.reload();
  await firstFrame(page);
  await frames(page, 120);
  check(!(await objectToPage(page, 'welcome-back')) && (await pending(page)) === 0n,
        'a reload right after collecting shows nothing');

  // Two hours pass while the page runs and it is closed at once, its credit maybe not yet worked
  // out: the reload owes the whole time.
  await moveClock(page, 2 * 3600);
  await page.reload();
  await firstFrame(page);
  await panelShown(page);
  const whole = await secondsAway(page);
  const owed = await pending(page);
  const n3 = await syncs(page);
  const collectedAgain = await tapObject(page, 'collect');
  await synced(page, n3);
  check(whole >= 7200 && whole < 7200 + 120 && owed > 0n && collectedAgain && (await pending(page)) === 0n,
        `a page closed just after two hours passed while it ran owes them at the reload (${whole} s, ${owed} waiting)`);

  // Frozen for an hour (no frames, as a hidden tab has none), then back.
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
  await moveClock(page, 3600);
  await cdp.send('Page.setWebLifecycleState', { state: 'active' });
  await panelShown(page);
  const back = await secondsAway(page);
  check(back >= 3600 && back < 3600 + 120 && (await pending(page)) > 0n,
        `a tab frozen for an hour is credited when it comes back (${back} s, ${await pending(page)} waiting)`);
  await ctx.close();
}
