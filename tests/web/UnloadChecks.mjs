// A payment made just before the page is closed, in headless Chromium: the copy of the save that
// starts as the page closes may never reach the browser's database (the browser ends the page
// first), so the page also keeps the game's values in its local storage at that moment; the next
// start plays on from them. Checked with the page closed in the frame of a payment (long before
// the balances' own commit, at most a second later), once as it is and once with the database
// taking no copy from the payment on.
import {
  buyFirstArea, check, firstFrame, frames, newContext, phone, saveText, synced, syncs, tapObject, watch,
} from './PageTools.mjs';

const JOURNAL = 'idleward.save.journal';

// Plays until a customer pays, then (in the same frame) makes the database take no more copies
// when `block` is set; the money just after the payment.
function untilAPayment(page, block) {
  return page.evaluate((stop) => new Promise((ok) => {
    const money = () => Module.UTF8ToString(Module.ccall('idleward_save_text', 'number', ['string'], ['Money']));
    const start = money();
    (function look() {
      const now = money();
      if (now === start) return requestAnimationFrame(look);
      // A transaction that takes every request and never finishes, as when the page is gone.
      if (stop) IDBDatabase.prototype.transaction = function () { return { objectStore: () => ({ put() {}, delete() {} }), abort() {} }; };
      ok(now);
    })();
  }), block);
}

export async function unloadChecks(browser, base) {
  for (const c of [{ what: 'closed in the frame of a payment', block: false },
                   { what: 'closed in the frame of a payment, the database taking no copy from then on', block: true }]) {
    const ctx = await newContext(browser, phone);
    await ctx.addInitScript((key) => { window.keptAtStart = localStorage.getItem(key); }, JOURNAL);
    let page = await ctx.newPage();
    watch(page, 'payment at close');
    await page.goto(base + '?seed=1');
    await firstFrame(page);
    await frames(page, 10);
    const n = await syncs(page);
    await buyFirstArea(page);
    await frames(page, 30);
    await tapObject(page, 'UnlockBox0');
    await synced(page, n);
    const paid = await untilAPayment(page, c.block);
    await page.close({ runBeforeUnload: true });

    page = await ctx.newPage();
    await page.goto(base + '?seed=1');
    await firstFrame(page);
    // What the page had kept in its local storage (read before the page's own scripts ran).
    const kept = await page.evaluate(() => {
      const text = window.keptAtStart;
      return text ? JSON.parse(text.slice(text.indexOf('\n') + 1)).Money : null;
    });
    const reopened = await saveText(page, 'Money');
    await page.waitForFunction(() => !Module.page.journalPending && !Module.page.syncing).catch(() => {});
    const cleared = await page.evaluate((key) => localStorage.getItem(key) === null && !Module.page.journalPending, JOURNAL);
    // (Where the copy at the close went through, the next start finds nothing kept: it is not needed.)
    const keptRight = kept === 't:' + paid || (!c.block && kept === null);
    check(keptRight && BigInt(reopened) >= BigInt(paid) && cleared,
          `${c.what}: reopened, the payment is there (money ${paid} at the close, kept ${kept}, ${reopened} reopened; kept values dropped once copied: ${cleared})`);
    await ctx.close();
  }
}
