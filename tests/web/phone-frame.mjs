// The page's frame on a phone-sized screen under SwiftShader, for several page settings in the
// same run (rounds alternate between them):
//   node tests/web/phone-frame.mjs --page DIR [--size 360x800] [--ratio 3] [--rounds 3]
//        [--warmup 600] [--frames 300] [--queries 'scale=3&msaa=4;'] [--out DIR]
// Each setting (a page query, ';' between them; '' is the page's own choice) plays the busy
// level 0 of idleward_measure_busy and times its frames; prints the drawing buffer, the
// multisampling and the median frame per round, then the median over the rounds and the ratio
// to the first setting, and keeps a screenshot of each setting in --out.
import fs from 'node:fs';
import path from 'node:path';
import { launch, servePage } from './PageServer.mjs';

const args = { size: '360x800', ratio: 3, rounds: 3, warmup: 600, frames: 300, queries: 'scale=3&msaa=4;', out: 'build/web/phone-frame' };
for (let i = 2; i < process.argv.length; ++i) {
  const name = process.argv[i].replace(/^--/, '');
  if (!(name in args) && name !== 'page') throw new Error('unknown argument ' + process.argv[i]);
  args[name] = process.argv[++i];
}
if (!args.page) throw new Error('--page is needed');
const [width, height] = args.size.split('x').map(Number);
const queries = args.queries.split(';');
fs.mkdirSync(args.out, { recursive: true });

const { server, base } = await servePage(args.page);
const browser = await launch('swiftshader');
const seen = queries.map(() => []);
try {
  for (let r = 1; r <= Number(args.rounds); ++r) {
    for (const [i, q] of queries.entries()) {
      const ctx = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: Number(args.ratio), isMobile: true, hasTouch: true });
      const page = await ctx.newPage();
      await page.goto(base + '?seed=1' + (q ? '&' + q : ''));
      await page.waitForFunction(() => window.Module && Module.page && Module.page.firstFrameMs > 0, null, { timeout: 60000 });
      const m = JSON.parse(await page.evaluate(([w, f]) => Module.UTF8ToString(
        Module.ccall('idleward_measure_busy', 'number', ['number', 'number'], [w, f])), [Number(args.warmup), Number(args.frames)]));
      const drawing = await page.evaluate(() => Module.UTF8ToString(Module.ccall('idleward_drawing', 'number', [], [])));
      if (r === 1) await page.screenshot({ path: path.join(args.out, `phone-${q.replace(/[^a-z0-9]+/gi, '-') || 'default'}.png`) });
      seen[i].push(m.median_ms);
      console.log(`round ${r}  ${(q || '(default)').padEnd(16)} drawing ${drawing.padEnd(12)} median ${m.median_ms.toFixed(2)} ms ` +
                  `(p10 ${m.p10_ms.toFixed(1)}, p90 ${m.p90_ms.toFixed(1)}; step ${m.logic_ms.toFixed(2)}, draw ${m.draw_ms.toFixed(2)}, wait ${m.gpu_ms.toFixed(2)})`);
      await ctx.close();
    }
  }
} finally {
  await browser.close();
  server.close();
}
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
console.log(`\nat ${args.size} with a pixel ratio of ${args.ratio}, ${args.frames} frames after ${args.warmup}, median of ${args.rounds} round(s):`);
const first = median(seen[0]);
for (const [i, q] of queries.entries()) {
  const m = median(seen[i]);
  console.log(`${(q || '(default)').padEnd(16)} ${m.toFixed(2)} ms  (${(first / m).toFixed(2)}x faster than the first)`);
}
