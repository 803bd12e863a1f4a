// The page while it loads and when its picture is lost, in headless Chromium: a loading indicator
// with its progress from the first paint on a slow link, a failed or damaged download that gives
// one plain sentence and a button that tries again (never the runtime's developer text), and a
// lost WebGL context that keeps the save and comes back when the browser restores it.
import {
  buyFirstArea, check, firstFrame, frames, newContext, patience, phone, saveInt, saveText, watch,
} from './PageTools.mjs';

// What the runtime says when it gives up, never meant for a player.
const developerText = /RuntimeError|Aborted|ASSERTIONS|wasm|fetch|undefined|Error:/i;

const shown = (page) => page.evaluate(() => {
  const box = document.getElementById('message');
  return box.style.display === 'block' ? {
    text: document.getElementById('message-text').textContent,
    buttons: Array.from(box.querySelectorAll('button'), (b) => b.textContent),
  } : null;
});

export async function loadChecks(browser, base) {
  // 1. A slow link (1 MB/s): the indicator is there from the first paint, its share grows and it
  //    goes with the first frame.
  {
    const ctx = await newContext(browser, phone);
    const page = await ctx.newPage();
    const cdp = await ctx.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
                   { offline: false, latency: 40, downloadThroughput: 1e6, uploadThroughput: 1e6 });
    const seen = [];
    let painted = null;  // what the first look at the page shows
    await page.goto(base + '?seed=1', { waitUntil: 'commit' });
    for (let look = 0; look < patience / 50; ++look) {  // a page that never starts fails below
      const state = await page.evaluate(() => {
        const box = document.getElementById('loading');
        return box && [Number(box.getAttribute('aria-valuenow')),
                       getComputedStyle(box).display !== 'none' ? box.textContent.trim() : '',
                       !!(window.Module && Module.page && Module.page.firstFrameMs)];
      }).catch(() => null);
      if (state) {
        if (painted === null) painted = state[1];
        if (!seen.length || seen[seen.length - 1] !== state[0]) seen.push(state[0]);
        if (state[2]) break;
      }
      await page.waitForTimeout(50);
    }
    const hidden = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none');
    const rising = seen.every((v, i) => i === 0 || v >= seen[i - 1]);
    check(/Loading/.test(painted || ''), `on a slow link the first paint shows the loading indicator ("${painted}")`);
    check(seen.length >= 4 && rising && seen[seen.length - 1] >= 90,
          `its share grows while the game downloads (${seen.join(' ')} %)`);
    const firstMs = await page.evaluate(() => Module.page.firstFrameMs).catch(() => 0);
    check(hidden, `the indicator goes with the first frame (${(firstMs / 1000).toFixed(1)} s after the start of the load at 1 MB/s)`);
    await ctx.close();
  }

  // 2. Each download failing (the program, its data, the script) or damaged: one plain sentence,
  //    a "Try again" button, and once the download works again that button starts the game.
  const cases = [
    { what: 'the program not found', url: '**/idleward.wasm', reply: (r) => r.fulfill({ status: 404 }), says: /could not be downloaded/ },
    { what: 'the program cut off by the network', url: '**/idleward.wasm', reply: (r) => r.abort('failed'), says: /could not be downloaded/ },
    { what: 'the program damaged', url: '**/idleward.wasm',
      reply: (r) => r.fulfill({ status: 200, contentType: 'application/wasm', body: Buffer.from('not a program at all') }),
      says: /damaged/ },
    { what: 'the data not found', url: '**/idleward.data', reply: (r) => r.fulfill({ status: 404 }), says: /could not be downloaded/ },
    { what: 'the script not found', url: '**/idleward.js', reply: (r) => r.fulfill({ status: 404 }), says: /could not be downloaded/ },
  ];
  for (const c of cases) {
    const ctx = await newContext(browser, phone);
    const page = await ctx.newPage();
    await page.route(c.url, c.reply);
    await page.goto(base + '?seed=1');
    await page.waitForFunction(() => document.getElementById('message').style.display === 'block', null, { timeout: patience })
      .catch(() => {});
    const first = await shown(page);
    const loading = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display);
    check(!!first && c.says.test(first.text) && !developerText.test(first.text) && first.buttons.join() === 'Try again' &&
          loading === 'none', `${c.what}: ${first ? `"${first.text}" [${first.buttons.join('] [')}]` : 'no message'}`);
    await page.unroute(c.url);
    const retried = first && first.buttons.length
      ? await page.click('#message button').then(() => firstFrame(page)).then(() => true, () => false)
      : false;
    check(retried, `${c.what}: "Try again" starts the game once the download works`);
    await ctx.close();
  }

  // 3. The WebGL context lost (WEBGL_lose_context, as a browser does under memory pressure): the
  //    player is told, the frames stop, and when the browser restores the context the page comes
  //    back from the save with the purchase made just before.
  {
    const ctx = await newContext(browser, phone);
    const page = await ctx.newPage();
    watch(page, 'lost context');
    await page.goto(base + '?seed=1');
    await firstFrame(page);
    await buyFirstArea(page);
    const money = await saveText(page, 'Money');
    const bought = await saveInt(page, 'firstlock00');
    await page.evaluate(() => {
      window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await page.waitForFunction(() => document.getElementById('message').style.display === 'block', null, { timeout: patience })
      .catch(() => {});
    const text = await page.evaluate(() => document.getElementById('message-text').textContent);
    // The frames stopped: none runs while the page is given 30 animation frames of its own.
    const ran = await page.evaluate(() => new Promise((ok) => {
      const start = Module.ccall('idleward_frames', 'number', [], []);
      let left = 30;
      const tick = () => (--left > 0 ? requestAnimationFrame(tick) : ok(Module.ccall('idleward_frames', 'number', [], []) - start));
      requestAnimationFrame(tick);
    }));
    check(/picture was lost/.test(text) && ran === 0, `a lost context says so and the frames stop ("${text}", ${ran} frames ran)`);
    const restored = await Promise.all([page.waitForEvent('load'),
                                        page.evaluate(() => window.loseContext.restoreContext())])
      .then(() => firstFrame(page)).then(() => frames(page, 5)).then(() => true, () => false);
    const back = restored ? [await saveInt(page, 'firstlock00'), await saveText(page, 'Money')] : [0, '0'];
    check(restored && bought === 1 && back[0] === 1 && BigInt(back[1]) >= BigInt(money),
          `once the context is restored the game comes back from the save (area bought ${back[0]}, money ${money} -> ${back[1]})`);
    await ctx.close();
  }
}
