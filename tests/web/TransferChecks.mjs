// The player's own copy of the save, in headless Chromium: a save played on the desktop, exported
// there and imported on the page by the settings panel's Import, plays the same clinic; the
// page's Export is a file the desktop imports back; Restore brings back the save an import
// replaced (and again the other); files that are no sound save of this game are refused with one
// sentence and leave what the browser's storage holds byte for byte as it was.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  check, firstFrame, frames, message, newContext, objectToPage, phone, saveText, startAndKeepFirstArea, storedSave,
  tapObject, watch,
} from './PageTools.mjs';

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// Every key of a save file with its value ("i:3" / "t:text"), read with SQLite's own program.
function fileDump(file) {
  const rows = JSON.parse(execFileSync('sqlite3', ['-json', file, 'SELECT key, kind, int_value, text_value FROM kv'],
                                       { encoding: 'utf8' }) || '[]');
  const out = {};
  for (const r of rows) out[r.key] = r.kind === 0 ? `i:${r.int_value}` : `t:${r.text_value}`;
  return sorted(out);
}
function sorted(dump) {
  return Object.fromEntries(Object.keys(dump).sort().map((k) => [k, dump[k]]));
}
const pageDump = async (page) => sorted(JSON.parse(await page.evaluate(
  () => Module.UTF8ToString(Module.ccall('idleward_save_dump', 'number', [], [])))));
// The keys where two dumps differ, for the check's line.
// Every key that differs, less the time the clinic was last played: whichever program commits
// brings that up to date with its own clock, so it is never the same in two of them.
function differences(a, b) {
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  keys.delete('away.lastplayed');
  return [...keys].filter((k) => a[k] !== b[k]).map((k) => `${k}: ${a[k]} / ${b[k]}`);
}

async function openSettings(page) {
  if (!(await objectToPage(page, 'save-import'))) await tapObject(page, 'hud-settings');
  return !!(await objectToPage(page, 'save-import'));
}
// Import by the panel's button, the file chosen in the browser's dialogue.
async function importFile(page, file) {
  await openSettings(page);
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), tapObject(page, 'save-import')]);
  await chooser.setFiles(file);
}
// Runs `act` (an import or a restore) and waits until the page has started again and shows its
// first frame (the page reloads once the new save is in the browser's storage).
async function startsAgain(page, act) {
  const loaded = page.waitForEvent('load');
  await act();
  await loaded;
  await firstFrame(page);
  await frames(page, 5);
}
// A tap that may be the page's last (no frames are waited for after it).
async function tapOnly(page, name) {
  const at = await objectToPage(page, name);
  if (at) await page.touchscreen.tap(at[0], at[1]);
  return !!at;
}
async function refusedMessage(page) {
  await page.waitForFunction(() => document.getElementById('message').style.display === 'block');
  const text = await message(page);
  await page.click('#message button');
  return text;
}

export async function transferChecks(browser, base, desktop) {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'idleward-transfer-'));
  fs.chmodSync(tmp, 0o755);
  const env = { ...process.env, SDL_AUDIODRIVER: 'dummy' };
  const run = (...a) => execFileSync(desktop, a, { env, stdio: ['ignore', 'pipe', 'pipe'], encoding: 'utf8' });
  try {
    // A clinic played on the desktop: the first area and its first box bought, customers served
    // for a while.
    const play = path.join(tmp, 'play.txt');
    fs.writeFileSync(play, 'wait 1\ntap area 0\nwait 1\ntap box 0\nwait 40\n');
    const deskSave = path.join(tmp, 'desk.db');
    run('--save', deskSave, '--seed', '3', '--msaa', '1', '--script', play);
    const deskFile = path.join(tmp, 'desk-export.db');
    run('--save', deskSave, '--export', deskFile);
    const desk = fileDump(deskFile);

    const ctx = await newContext(browser, phone);
    const page = await ctx.newPage();
    watch(page, 'transfer');
    await startAndKeepFirstArea(page, base + '?seed=1');
    const own = await pageDump(page);
    const ownMoney = await saveText(page, 'Money');
    check(await openSettings(page), 'the settings panel shows the save\'s Export, Import and Restore on the page');

    // Files that are no sound save of this game.
    const good = fs.readFileSync(deskFile);
    const hostile = [
      ['a text file', 'notes.txt', () => fs.writeFileSync(path.join(tmp, 'notes.txt'), 'Money=999999999\n'), /not a saved game of Idleward/],
      ['a save cut off halfway', 'cut.db', () => fs.writeFileSync(path.join(tmp, 'cut.db'), good.subarray(0, good.length >> 1)), /not a saved game of Idleward, or it is damaged/],
      ['a save of a newer format', 'newer.db', () => {
        fs.writeFileSync(path.join(tmp, 'newer.db'), good);
        execFileSync('sqlite3', [path.join(tmp, 'newer.db'), 'PRAGMA user_version = 2']);
      }, /newer version/],
      ['a save with a malformed row', 'malformed.db', () => {
        fs.writeFileSync(path.join(tmp, 'malformed.db'), good);
        execFileSync('sqlite3', [path.join(tmp, 'malformed.db'), "UPDATE kv SET int_value = 2.5 WHERE kind = 0 AND key = (SELECT min(key) FROM kv WHERE kind = 0)"]);
      }, /values the game never writes/],
      ['a file far too large', 'huge.db', () => {
        fs.writeFileSync(path.join(tmp, 'huge.db'), 'SQLite format 3\0');
        fs.truncateSync(path.join(tmp, 'huge.db'), (64 << 20) + 1);
      }, /far too large/],
      ['an empty file', 'empty.db', () => fs.writeFileSync(path.join(tmp, 'empty.db'), ''), /holds no saved game/],
    ];
    for (const [what, name, make, says] of hostile) {
      make();
      const before = await storedSave(page);
      await importFile(page, path.join(tmp, name));
      const text = await refusedMessage(page);
      await frames(page, 30);  // the game plays on
      const after = await storedSave(page);
      check(says.test(text) && /Nothing was changed/.test(text) && same(after, before),
            `${what} is refused ("${text}"), the stored save byte for byte as it was, the game plays on`);
    }

    // The desktop's save imported: the page starts again on the desktop's clinic.
    await startsAgain(page, () => importFile(page, deskFile));
    const imported = await pageDump(page);
    const diff = differences(desk, imported);
    check(diff.length === 0, `a desktop save imported into the page holds every key as the desktop kept it (${Object.keys(desk).length} keys, Money ${desk.Money}` +
          (diff.length ? `; differing: ${diff.slice(0, 6).join(', ')}` : '') + ')');
    // Customers come to its box and pay (a payment comes within a minute of play).
    let playedOn = await saveText(page, 'Money');
    for (let round = 0; round < 100 && BigInt(playedOn) <= BigInt(desk.Money.slice(2)); ++round) {
      await frames(page, 60);
      playedOn = await saveText(page, 'Money');
    }
    const backupThere = await page.evaluate(() => FS.analyzePath('/save/backup.db').exists);
    check(BigInt(playedOn) > BigInt(desk.Money.slice(2)) && backupThere,
          `the imported clinic plays on (Money ${desk.Money.slice(2)} -> ${playedOn}) and the page's own save is kept as its backup`);

    // The page's Export is the save as a file: the desktop imports it and holds what the page held.
    await openSettings(page);
    const [download] = await Promise.all([page.waitForEvent('download'), tapObject(page, 'save-export')]);
    const atExport = await pageDump(page);
    const pageFile = path.join(tmp, 'page-export.db');
    await download.saveAs(pageFile);
    const backSave = path.join(tmp, 'back.db');
    const said = run('--save', backSave, '--import', pageFile);
    const back = fileDump(backSave);
    const backDiff = differences(atExport, back);
    check(download.suggestedFilename() === 'idleward-save.db' && /imported/.test(said) && backDiff.length === 0,
          `the page's Export (${download.suggestedFilename()}) imports on the desktop with every key as the page held it` +
          (backDiff.length ? ` (differing: ${backDiff.slice(0, 6).join(', ')})` : ` (${Object.keys(back).length} keys)`));

    // Restore: the page's own save comes back, and Restore again brings the desktop's clinic back.
    await openSettings(page);
    await startsAgain(page, () => tapOnly(page, 'save-restore'));
    const restored = await saveText(page, 'Money');
    const restoredDump = await pageDump(page);
    check(restored === ownMoney && differences(own, restoredDump).length === 0,
          `Restore brings back the save the import replaced (Money ${ownMoney} -> ${restored})`);
    await openSettings(page);
    await startsAgain(page, () => tapOnly(page, 'save-restore'));
    const again = await saveText(page, 'Money');
    check(BigInt(again) >= BigInt(desk.Money.slice(2)) && again !== ownMoney,
          `Restore again brings back the imported clinic (Money ${again})`);
    await ctx.close();
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
  }
}
