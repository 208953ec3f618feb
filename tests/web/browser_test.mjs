// The game's web page in headless Chromium: it loads without a console error and draws the
// start screen; a tap on PLAY starts level 1; the bot finishes levels 1 to 3 in the browser;
// the level reached is still stored after a reload (IndexedDB); hiding the page pauses the game
// and its sound; a damaged stored preference is set aside and the game still starts. Screenshots go to the folder given as the second argument.
//
//   node tests/web/browser_test.mjs SITE_DIR OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch } from './site.mjs';

const [siteDir, outDir] = process.argv.slice(2);
if (!siteDir || !outDir) {
  console.error('usage: browser_test.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const WIDTH = 540, HEIGHT = 960;
const LEVELS = 3;
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

// Colour statistics of a screenshot, decoded by the browser itself.
async function pixels(page, file) {
  const png = await page.screenshot({ path: file, type: 'png' });
  return page.evaluate(async (b64) => {
    const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
    const bmp = await createImageBitmap(blob);
    const c = new OffscreenCanvas(bmp.width, bmp.height);
    const g = c.getContext('2d');
    g.drawImage(bmp, 0, 0);
    const d = g.getImageData(0, 0, bmp.width, bmp.height).data;
    const colours = new Set();
    let orange = 0, green = 0, white = 0, sx = 0, sy = 0, gx = 0, gy = 0;
    for (let i = 0; i < d.length; i += 4) {
      const r = d[i], gg = d[i + 1], b = d[i + 2];
      colours.add((r >> 3) << 10 | (gg >> 3) << 5 | (b >> 3));
      const x = (i / 4) % bmp.width, y = Math.floor(i / 4 / bmp.width);
      if (r > 200 && gg > 90 && gg < 150 && b < 90) { orange++; sx += x; sy += y; }      // the PLAY button
      if (gg > 150 && r < 110 && b < 130) { green++; gx += x; gy += y; }                 // CONTINUE
      if (r > 235 && gg > 235 && b > 235) white++;                                         // text
    }
    const n = bmp.width * bmp.height;
    return { colours: colours.size, orange: orange / n, green: green / n, white: white / n,
             orangeAt: orange ? [sx / orange, sy / orange] : null, greenAt: green ? [gx / green, gy / green] : null };
  }, png.toString('base64'));
}

function collect(page) {
  const log = { errors: [], lines: [] };
  page.on('console', (m) => {
    const text = m.text();
    log.lines.push(`[${m.type()}] ${text}`);
    if (m.type() === 'error') log.errors.push(text);
  });
  page.on('pageerror', (e) => log.errors.push(String(e)));
  page.on('requestfailed', (r) => log.errors.push('request failed: ' + r.url()));
  return log;
}

async function open(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.pellStarted === true, { timeout: 60000 });
}

const frames = (page, n) => page.evaluate((n) => new Promise((done) => {
  let left = n;
  const tick = () => (--left <= 0 ? done() : requestAnimationFrame(tick));
  requestAnimationFrame(tick);
}), n);

const storedPreferences = (page) => page.evaluate(() => {
  try { return FS.readFile('/data/preferences.json', { encoding: 'utf8' }); } catch (e) { return null; }
});
const storedLevel = async (page) => {
  const text = await storedPreferences(page);
  try { return JSON.parse(text).entries.CurrentLevel.value; } catch (e) { return null; }
};

const server = await serve(siteDir);
const base = `http://127.0.0.1:${server.address().port}/`;
const { browser, userDataDir } = await launch({ width: WIDTH, height: HEIGHT });
let code = 0;
try {
  // 1. Loads cleanly and draws the start screen.
  let page = await browser.newPage();
  let log = collect(page);
  await open(page, base);
  await frames(page, 30);
  const start = await pixels(page, path.join(outDir, 'web-start-screen.png'));
  check(log.errors.length === 0, `the page loads with no console error${log.errors.length ? ': ' + log.errors.join(' | ') : ''}`);
  check(start.colours > 50 && start.orange > 0.02 && start.white > 0.002,
        `the start screen is drawn (${start.colours} colours, PLAY button ${(start.orange * 100).toFixed(1)}% of the screen)`);
  const scroll = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight,
                                             innerWidth, innerHeight]);
  check(scroll[0] <= scroll[2] && scroll[1] <= scroll[3], `the page has nothing to scroll (${scroll.join(' ')})`);

  // 2. A tap on PLAY starts level 1: the button goes, the level's own screen takes over.
  if (start.orangeAt) await page.touchscreen.tap(Math.round(start.orangeAt[0]), Math.round(start.orangeAt[1]));
  await frames(page, 20);
  const playing = await pixels(page, path.join(outDir, 'web-level-in-play.png'));
  check(playing.orange < start.orange / 10, `a tap on PLAY starts level 1 (PLAY button ${(playing.orange * 100).toFixed(2)}% left)`);
  await page.close();

  // 3. The bot finishes levels 1 to 3 in the browser, from a clean store.
  // The store is emptied from a page of the same site without the game, which would save its
  // state again when it is hidden.
  page = await browser.newPage();
  await page.goto(base + 'blank');
  await page.evaluate(() => new Promise((done, fail) => {
    const request = indexedDB.deleteDatabase('/data');
    request.onsuccess = done;
    request.onerror = () => fail(new Error('cannot empty the stored data'));
  }));
  log = collect(page);
  await open(page, base + '?autoplay');
  const first = await storedLevel(page);
  // The stored level is the one to play next, from 1.
  check((first ?? 1) === 1, `the bot starts from level 1 (stored level ${first})`);
  let reached = 1, shot = false;
  const began = Date.now();
  while (reached <= LEVELS && Date.now() - began < 240000) {
    await new Promise((r) => setTimeout(r, 200));
    reached = (await storedLevel(page)) ?? 1;
    if (!shot && reached > 1) {
      const done = await pixels(page, path.join(outDir, 'web-level-complete.png'));
      shot = done.green > 0.01;
    }
  }
  check(reached > LEVELS, `the bot finishes levels 1 to ${LEVELS} (level ${reached} is next, ${Math.round((Date.now() - began) / 1000)} s)`);
  check(shot, 'the level-complete screen is drawn');
  check(log.errors.length === 0, `the bot's run has no console error${log.errors.length ? ': ' + log.errors.join(' | ') : ''}`);
  // Let the last store reach IndexedDB, then reload with no bot.
  await page.evaluate(() => new Promise((done) => window.pellSyncData(done)));
  await page.close();

  // 4. After a reload the stored level is still the one reached.
  page = await browser.newPage();
  log = collect(page);
  await open(page, base);
  const afterReload = await storedLevel(page);
  check(afterReload === reached, `after a reload the stored level is ${afterReload} (reached ${reached})`);
  check(log.errors.length === 0, `the reloaded page has no console error${log.errors.length ? ': ' + log.errors.join(' | ') : ''}`);

  // Hiding the page (another tab in front) stops the frames and the sound; showing it resumes both.
  const state = () => page.evaluate(() => ({ frames: window.pellFrames,
    audio: Object.values(AL.contexts).map((c) => c.audioCtx.state).join(',') }));
  await frames(page, 10);
  const other = await browser.newPage();
  await other.goto(base + 'blank');
  await other.bringToFront();
  await new Promise((r) => setTimeout(r, 500));
  const hidden = await state();
  await new Promise((r) => setTimeout(r, 1000));
  const hiddenLater = await state();
  await page.bringToFront();
  await other.close();
  await new Promise((r) => setTimeout(r, 1000));
  const shown = await state();
  check(hiddenLater.frames === hidden.frames && /^suspended(,suspended)*$/.test(hidden.audio),
        `hiding the page pauses the game and its sound (frames ${hidden.frames} then ${hiddenLater.frames}, sound ${hidden.audio})`);
  check(shown.frames > hiddenLater.frames && /^running(,running)*$/.test(shown.audio),
        `showing it again resumes them (frames ${shown.frames}, sound ${shown.audio})`);

  // 5. A damaged stored preference is set aside and the game still starts. The game saves its
  // preferences when its page is hidden, so the damage is done from a page without it, in the
  // browser's store itself (Emscripten's IDBFS keeps each file as {timestamp, mode, contents}
  // under its path, in the object store FILE_DATA of a database named after the mount point).
  await page.close();
  page = await browser.newPage();
  await page.goto(base + 'blank');
  await new Promise((r) => setTimeout(r, 500));
  const damagedText = await page.evaluate(() => new Promise((done, fail) => {
    const open = indexedDB.open('/data');
    open.onerror = () => fail(new Error('cannot open the stored data'));
    open.onsuccess = () => {
      const store = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const get = store.get('/data/preferences.json');
      get.onsuccess = () => {
        const entry = get.result;
        if (!entry) { fail(new Error('no stored preferences to damage')); return; }
        entry.contents = new TextEncoder().encode('{"CurrentLevel": 2, "Music');
        entry.timestamp = new Date();
        store.put(entry, '/data/preferences.json').onsuccess = () => {
          open.result.close();
          done(new TextDecoder().decode(entry.contents));
        };
      };
    };
  }));
  check(damagedText.startsWith('{"CurrentLevel"'), 'the stored preferences are damaged for the test');
  await page.close();
  page = await browser.newPage();
  log = collect(page);
  await open(page, base);
  await frames(page, 30);
  const damaged = await pixels(page, path.join(outDir, 'web-after-damaged-preferences.png'));
  const files = await page.evaluate(() => FS.readdir('/data'));
  const aside = files.filter((f) => f.startsWith('preferences.json.damaged-'));
  check(log.errors.some((e) => /preference store .* is damaged/.test(e)),
        `the damaged preference store is reported in the console (${log.errors.filter((e) => /damaged/.test(e))[0] || 'nothing'})`);
  check(aside.length === 1, `the damaged file is set aside (${aside.join(', ') || 'none'})`);
  check(damaged.orange > 0.02, 'the game still starts (start screen drawn)');
  await page.close();
} catch (e) {
  check(false, 'the browser test ran to its end: ' + (e && e.stack || e));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
if (failures.length) {
  console.log(`web: ${failures.length} browser check(s) failed`);
  code = 1;
}
process.exit(code);
