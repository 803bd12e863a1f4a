// Finished level 0's frame time in the page against the desktop window's, in the same run:
//   node tests/web/frame-time.mjs --page DIR --probe IDLEWARD_PROBE [--rounds N] [--warmup N]
//        [--frames N] [--size WxH] [--msaa 1|2|4] [--graphics swiftshader,gl-egl]
// Each round runs the desktop probe, then the page in each graphics configuration, each on a new
// save played the same way (busy::Prepare: level 0 finished as a player finishes it and played
// to its customer cap, `warmup` frames more played, then `frames` frames timed, each stepped,
// drawn and waited for). Prints every
// measurement, then per configuration the median over the rounds of the median frame, the mean
// phases (game step, issuing the drawing, waiting for the picture) and the ratio to the desktop.
import { execFileSync } from 'node:child_process';
import { launch, servePage, webglRenderer } from './PageServer.mjs';

const args = { rounds: 3, warmup: 600, frames: 300, size: '720x1280', graphics: 'swiftshader,gl-egl', msaa: 4 };
for (let i = 2; i < process.argv.length; ++i) {
  const name = process.argv[i].replace(/^--/, '');
  if (!(name in args) && name !== 'page' && name !== 'probe') throw new Error('unknown argument ' + process.argv[i]);
  args[name] = process.argv[++i];
}
if (!args.page || !args.probe) throw new Error('--page and --probe are needed');
const [width, height] = args.size.split('x').map(Number);
const rounds = Number(args.rounds);
const kinds = args.graphics.split(',');

function desktop() {
  const out = execFileSync(args.probe, ['--size', args.size, '--warmup', String(args.warmup),
                                        '--frames', String(args.frames), '--msaa', String(args.msaa)],
                           { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: ['ignore', 'pipe', 'ignore'] });
  return JSON.parse(out.toString().trim().split('\n').pop());
}

const { server, base } = await servePage(args.page);
// The waits are for the page (its load, its first frame), never for a time: the bound only ends a
// page that hangs, far above any honest load so that a slow, busy machine still measures.
const patience = 10 * 60 * 1000;
async function web(kind) {
  const browser = await launch(kind);
  try {
    const ctx = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 });
    ctx.setDefaultTimeout(patience);
    ctx.setDefaultNavigationTimeout(patience);
    const page = await ctx.newPage();
    const renderer = await webglRenderer(page);
    await page.goto(base + `?seed=1&msaa=${args.msaa}`);
    await page.waitForFunction(() => window.Module && Module.page && Module.page.firstFrameMs > 0,
                               null, { timeout: patience });
    const text = await page.evaluate(([w, f]) => Module.UTF8ToString(
      Module.ccall('idleward_measure_busy', 'number', ['number', 'number'], [w, f])), [Number(args.warmup), Number(args.frames)]);
    if (!text) throw new Error('the page could not make its level busy');
    return { ...JSON.parse(text), renderer };
  } finally {
    await browser.close();
  }
}

const seen = { desktop: [] };
for (const k of kinds) seen[k] = [];
const show = (label, m) => console.log(
  `${label.padEnd(12)} median ${m.median_ms.toFixed(2)} ms (${m.p10_ms.toFixed(1)}-${m.p90_ms.toFixed(1)})  mean ${m.mean_ms.toFixed(2)} ms  ` +
  `(step ${m.logic_ms.toFixed(2)}, draw ${m.draw_ms.toFixed(2)}, wait ${m.gpu_ms.toFixed(2)})` +
  (m.renderer ? `  ${m.renderer}` : ''));
try {
  for (let r = 1; r <= rounds; ++r) {
    console.log(`round ${r} of ${rounds}`);
    const d = desktop();
    seen.desktop.push(d);
    show('desktop', d);
    for (const k of kinds) {
      const w = await web(k);
      seen[k].push(w);
      show(k, w);
    }
  }
} finally {
  server.close();
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const summary = {};
for (const [k, list] of Object.entries(seen)) {
  summary[k] = {};
  for (const f of ['median_ms', 'logic_ms', 'draw_ms', 'gpu_ms']) summary[k][f] = median(list.map((m) => m[f]));
}
console.log(`\nover ${rounds} round(s), ${args.frames} frames each after ${args.warmup}, at ${args.size}, ${args.msaa}x multisampling:`);
for (const [k, s] of Object.entries(summary)) {
  const ratio = k === 'desktop' ? '' : `  ratio ${(s.median_ms / summary.desktop.median_ms).toFixed(2)}x`;
  console.log(`${k.padEnd(12)} median frame ${s.median_ms.toFixed(2)} ms (step ${s.logic_ms.toFixed(2)}, ` +
              `draw ${s.draw_ms.toFixed(2)}, wait ${s.gpu_ms.toFixed(2)})${ratio}`);
}
