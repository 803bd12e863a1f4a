// The page's save in trouble, in headless Chromium: the browser's storage full (a quota made
// small for the page's origin), the database refusing during play, a first read that fails, and
// a browser without the locks that keep one tab per save. Each time the player is told, and what
// the database holds of the save stays as it was until a copy can go through.
import {
  buyFirstArea, check, firstFrame, frames, message, newContext, objectText, objectToPage, patience, phone, saveText,
  startAndKeepFirstArea, storedSave, syncs, tapObject, watch,
} from './PageTools.mjs';

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const short = (stored) => Object.entries(stored).map(([k, v]) => `${k.replace('/save/', '')} ${v.split(' ')[1]}`).join(', ');

async function bannerText(page, timeout = patience) {
  await page.waitForFunction(() => !!Module.page.trouble, null, { timeout }).catch(() => {});
  await frames(page, 3);
  return (await objectToPage(page, 'SaveTrouble')) ? objectText(page, 'SaveTroubleText') : '';
}
async function bannerGone(page, timeout = patience) {
  return page.waitForFunction(() => !Module.page.trouble, null, { timeout }).then(() => frames(page, 3))
    .then(async () => !(await objectToPage(page, 'SaveTrouble')), () => false);
}

export async function saveChecks(browser, base) {
  // 1. The storage full, then the database refusing: the banner says so, the stored save stays
  //    byte for byte what it was, and once the storage takes writes again the game saves.
  {
    const ctx = await newContext(browser, phone);
    const page = await ctx.newPage();
    watch(page, 'storage trouble');
    // Chromium keeps the quota an origin had when it first stored something, so the small quota
    // is set before the page first loads: 1 MB, room for the save but not for a 2 MB file.
    const cdp = await ctx.newCDPSession(page);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(base).origin, quotaSize: 1 << 20 });
    await startAndKeepFirstArea(page, base + '?seed=1');
    const moneyBefore = await saveText(page, 'Money');

    // The save grows past the quota (a 2 MB file beside it) at a moment no copy is on its way:
    // every copy from then on holds that file, so what the database holds now must stay.
    await page.evaluate(() => betweenCopies(() => {
      FS.writeFile('/save/grown', new Uint8Array(2 << 20));
    }));
    const before = await storedSave(page);
    const boxOpened = await tapObject(page, 'UnlockBox0');  // a purchase copies the save at once
    const full = await bannerText(page);
    await frames(page, 90);
    const whileFull = await storedSave(page);
    check(/cannot be saved/.test(full) && /storage for this page is full/.test(full),
          `with the storage full the save banner says so ("${full.replace(/\n/g, ' / ')}")`);
    check(same(whileFull, before), `with the storage full the stored save is byte for byte what it was (${short(before)})`);
    check(boxOpened, 'a box was bought while the storage was full');
    await page.evaluate(() => FS.unlink('/save/grown'));
    const cleared = await bannerGone(page);
    const after = await storedSave(page);
    check(cleared && !same(after, before), 'once the storage has room again the banner goes and the save is kept (the retry went through)');

    // The database refusing every transaction, from a moment no copy is on its way.
    await page.evaluate(() => betweenCopies(() => {
      window.realIdbTransaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function () { throw new DOMException('refused for the test', 'SecurityError'); };
    }));
    const settled = await storedSave(page);
    await frames(page, 90);  // the balances are committed (and copied) at most a second late
    const refused = await bannerText(page);
    const whileRefused = await storedSave(page);
    check(/cannot be saved/.test(refused) && /refuses to store it/.test(refused),
          `with the database refusing the save banner says so ("${refused.replace(/\n/g, ' / ')}")`);
    check(same(whileRefused, settled), 'with the database refusing the stored save is byte for byte what it was');
    await page.evaluate(() => { IDBDatabase.prototype.transaction = window.realIdbTransaction; });
    check(await bannerGone(page), 'once the database takes writes again the banner goes');
    // The money of now is committed within a second, and each commit is copied at once.
    const moneyKept = await saveText(page, 'Money');
    await frames(page, 120);
    await page.waitForFunction(() => !Module.page.syncing && !Module.page.syncAgain, null, { timeout: patience });
    await page.reload();
    await firstFrame(page);
    const moneyReloaded = await saveText(page, 'Money');
    check(BigInt(moneyReloaded) >= BigInt(moneyKept) && BigInt(moneyKept) !== BigInt(moneyBefore),
          `after a reload the game goes on from what was kept after the trouble (${moneyBefore} -> ${moneyKept} -> ${moneyReloaded})`);
    await ctx.close();
  }

  // 2. A first read that fails: the game does not start over the save, says so and offers to try
  //    again or to play without saving (then the banner says nothing is kept); the stored save is
  //    untouched and plays again once it can be read.
  {
    const ctx = await newContext(browser, phone);
    await ctx.addInitScript(() => {
      if (!/refuse=1/.test(location.search)) return;
      window.realIdbOpen = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function () { throw new DOMException('refused for the test', 'SecurityError'); };
    });
    let page = await ctx.newPage();
    watch(page, 'failed read');
    await startAndKeepFirstArea(page, base + '?seed=1');
    const money = await saveText(page, 'Money');
    const before = await storedSave(page);
    await page.close();

    page = await ctx.newPage();
    await page.goto(base + '?seed=1&refuse=1');
    await page.waitForFunction(() => document.getElementById('message').style.display === 'block', null, { timeout: patience });
    const text = await message(page);
    const buttons = await page.evaluate(() => Array.from(document.querySelectorAll('#message button'), (b) => b.textContent));
    const started = await page.evaluate(() => !!Module.page.firstFrameMs);
    check(/could not be read/.test(text) && !started && same(buttons, ['Try again', 'Play without saving']),
          `a save that could not be read is not played over: "${text}" [${buttons.join('] [')}]`);
    await page.click('text=Play without saving');
    await firstFrame(page);
    await frames(page, 10);
    const banner = await bannerText(page);
    check(/nothing of this game will be kept/.test(banner), `playing without saving, the banner says so ("${banner.replace(/\n/g, ' / ')}")`);
    await buyFirstArea(page);
    await frames(page, 90);
    check(same(await storedSave(page), before), 'playing without saving leaves the stored save byte for byte as it was');
    await page.close();

    page = await ctx.newPage();
    await page.goto(base + '?seed=1');
    await firstFrame(page);
    const reloaded = await saveText(page, 'Money');
    check(reloaded === money, `read again, the save plays on as it was (money ${money} -> ${reloaded})`);
    await ctx.close();
  }

  // 3. No navigator.locks (a page served over plain http on a network address): a claim in the
  //    page's storage keeps one tab per save; once the first tab is closed, another plays.
  {
    const ctx = await newContext(browser, phone);
    await ctx.addInitScript(() => { delete Navigator.prototype.locks; });
    const first = await ctx.newPage();
    watch(first, 'no locks');
    await first.goto(base + '?seed=1');
    await firstFrame(first);
    const noLocks = await first.evaluate(() => !navigator.locks);
    const second = await ctx.newPage();
    await second.goto(base + '?seed=1');
    await second.waitForFunction(() => document.getElementById('message').style.display === 'block', null, { timeout: patience })
      .catch(() => {});
    const text = await message(second);
    const played = await second.evaluate(() => !!(window.Module && Module.page && Module.page.firstFrameMs));
    check(noLocks && /another tab/.test(text) && !played, `without the browser's locks a second tab does not play ("${text}")`);
    await first.close({ runBeforeUnload: true });
    const released = await second.waitForFunction(() => localStorage.getItem('idleward.tab') === null, null, { timeout: patience })
      .then(() => true, () => false);
    check(released, 'a tab that closes gives up its claim on the save');
    await second.reload();
    const plays = await firstFrame(second).then(() => true, () => false);
    check(plays, 'once the first tab is closed, the second plays after a reload');
    await ctx.close();
  }

  // 4. Without the browser's locks, a tab whose claim was taken while it was away (hidden long
  //    enough for another tab to start) writes nothing more: it asks for a reload, and the save
  //    the other tab kept stays as it is even when this one asks for a copy.
  {
    const ctx = await newContext(browser, phone);
    await ctx.addInitScript(() => { delete Navigator.prototype.locks; });
    const page = await ctx.newPage();
    watch(page, 'claim taken');
    await page.goto(base + '?seed=1');
    await firstFrame(page);
    await buyFirstArea(page);
    // Taken at a moment no copy is on its way (so what the database holds is settled).
    await page.evaluate(() => betweenCopies(() => {
      localStorage.setItem('idleward.tab', JSON.stringify({ id: 'another tab', at: Date.now() }));
    }));
    const before = await storedSave(page);
    await page.evaluate(() => { FS.writeFile('/save/save.db-probe', new Uint8Array(16)); Module.syncSave(); });
    await page.waitForFunction(() => Module.page.lostTab, null, { timeout: patience }).catch(() => {});
    await frames(page, 30);
    const text = await message(page);
    check(/another tab/.test(text) && /Reload/.test(text), `a tab whose claim was taken says so ("${text}")`);
    check(same(await storedSave(page), before), 'a tab whose claim was taken leaves the stored save byte for byte as it was');
    await ctx.close();
  }

  // 5. A copy the database never answers (no success, no error, no abort): after its time limit
  //    the banner says the storage does not answer, copies are tried again and do not pile up,
  //    the stored save stays as it was, and once the database answers again the save is kept.
  {
    const ctx = await newContext(browser, phone);
    const page = await ctx.newPage();
    watch(page, 'no answer');
    await startAndKeepFirstArea(page, base + '?seed=1');
    await page.evaluate(() => betweenCopies(() => {
      window.realIdbTransaction = IDBDatabase.prototype.transaction;
      window.silentCopies = 0;
      // A transaction that takes every request and never calls back.
      IDBDatabase.prototype.transaction = function () {
        ++window.silentCopies;
        return { objectStore: () => ({ put() {}, delete() {} }), abort() {} };
      };
    }));
    const before = await storedSave(page);
    const syncsBefore = await syncs(page);
    await tapObject(page, 'UnlockBox0');  // a purchase asks for a copy at once
    const silent = await bannerText(page);
    await page.waitForFunction(() => window.silentCopies >= 2);  // tried again
    const state = await page.evaluate(() => ({ syncs: Module.page.syncs, copies: window.silentCopies }));
    await frames(page, 60);
    const whileSilent = await storedSave(page);
    check(/cannot be saved/.test(silent) && /does not answer/.test(silent),
          `a copy that never returns ends at its time limit and the banner says so ("${silent.replace(/\n/g, ' / ')}")`);
    check(state.syncs === syncsBefore && state.copies >= 2 && same(whileSilent, before),
          `while the database does not answer the copy is tried again (${state.copies} tries, none counted as kept) and the stored save stays as it was`);
    await page.evaluate(() => { IDBDatabase.prototype.transaction = window.realIdbTransaction; });
    const answered = await bannerGone(page);
    const kept = await syncs(page);
    check(answered && kept > syncsBefore && !same(await storedSave(page), before),
          'once the database answers again the banner goes and the save is kept');
    await ctx.close();
  }
}
