// The web build's figures, measured on this machine in one run:
//  - the game's frame on the busiest level, headless, in Chromium versus native (ratio of
//    medians, runs alternating native and browser so that the machine's drift hits both);
//  - the site's download size, gzip-compressed;
//  - the time from navigation to the first drawn frame in headless Chromium;
//  - frames per second in headless Chromium (SwiftShader) at 540x960 while the bot plays.
//
//   bench/web/run.sh   (builds what it needs, then runs this)
//   node bench/web/run.mjs SITE_DIR BENCH_SITE_DIR NATIVE_BENCH
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve, launch } from '../../tests/web/site.mjs';

const [siteDir, benchDir, nativeBench] = process.argv.slice(2);
if (!siteDir || !benchDir || !nativeBench) {
  console.error('usage: run.mjs SITE_DIR BENCH_SITE_DIR NATIVE_BENCH');
  process.exit(2);
}
const ROUNDS = 5, FRAMES = 6000;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const site = await serve(siteDir);
const bench = await serve(benchDir);
const siteUrl = `http://127.0.0.1:${site.address().port}/`;
const benchUrl = `http://127.0.0.1:${bench.address().port}/bench.html?frames=${FRAMES}`;
const { browser, userDataDir } = await launch({ width: 540, height: 960 });
try {
  // 1. Frame time, native and browser alternating.
  const native = [], web = [];
  for (let i = 0; i < ROUNDS; ++i) {
    const out = execFileSync(nativeBench, [String(FRAMES)], { env: { ...process.env, ALSOFT_DRIVERS: 'null' },
                                                              stdio: ['ignore', 'pipe', 'ignore'] }).toString();
    native.push(Number(/ns_per_frame (\d+)/.exec(out)[1]));
    const page = await browser.newPage();
    await page.goto(benchUrl);
    await page.waitForFunction(() => window.nsPerFrame !== undefined, { timeout: 120000 });
    web.push(await page.evaluate(() => window.nsPerFrame));
    await page.close();
  }
  const ratio = median(web) / median(native);
  console.log(`game frame, busiest level, headless: native ${(median(native) / 1000).toFixed(1)} us, ` +
              `browser ${(median(web) / 1000).toFixed(1)} us, ratio ${ratio.toFixed(2)} (goal <= 2.5; ` +
              `native ${native.map((x) => (x / 1000).toFixed(1)).join(' ')}; browser ${web.map((x) => (x / 1000).toFixed(1)).join(' ')})`);

  // 2. Download size.
  let raw = 0, packed = 0;
  for (const f of fs.readdirSync(siteDir)) {
    const data = fs.readFileSync(path.join(siteDir, f));
    raw += data.length;
    packed += zlib.gzipSync(data, { level: 9 }).length;
  }
  console.log(`site download: ${(raw / 1e6).toFixed(2)} MB, gzip ${(packed / 1e6).toFixed(2)} MB (goal <= 8 MB)`);

  // 3. Navigation to the first drawn frame (nothing cached: the server says no-store).
  const firstFrame = [];
  for (let i = 0; i < ROUNDS; ++i) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    await page.goto(siteUrl);
    await page.waitForFunction(() => window.pellFirstFrameAt !== undefined, { timeout: 60000 });
    firstFrame.push(await page.evaluate(() => window.pellFirstFrameAt));
    await page.close();
  }
  console.log(`navigation to first frame: median ${Math.round(median(firstFrame))} ms (goal <= 2000; ` +
              `${firstFrame.map(Math.round).join(' ')})`);

  // 4. Frames per second while the bot plays.
  const page = await browser.newPage();
  await page.goto(siteUrl + '?autoplay');
  await page.waitForFunction(() => window.pellFrames > 60, { timeout: 60000 });
  const fps = await page.evaluate(() => new Promise((done) => {
    const f0 = window.pellFrames, t0 = performance.now();
    setTimeout(() => done((window.pellFrames - f0) * 1000 / (performance.now() - t0)), 10000);
  }));
  console.log(`headless Chromium, SwiftShader, 540x960, during play: ${fps.toFixed(1)} fps`);
  await page.close();
} finally {
  await browser.close();
  site.close();
  bench.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
