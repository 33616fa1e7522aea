// The web build's figures, after tools/web (a benchmark, not a test; ratios within one run):
//   node bench/web/figures.mjs            (from the checkout's root; RUNS=3 page loads each)
// 1. the first load's transfer size, each file gzip-compressed as a server would send it;
// 2. page load to the first frame drawn, in headless chromium, beside a bare SDL page built the
//    same way (bench/web/bare.cpp: a window that only clears and presents);
// 3. the night's logic per frame: a headless night with a bot under node and in headless chromium
//    (the page build's program with the runner's arguments, bench/web/night.html), as a ratio to
//    the desktop build's same night.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import puppeteer from '../../tests/web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js';
import { serve } from '../../tools/web_serve.mjs';
import { chromiumArgs, findChromium } from '../../tests/web/chromium.mjs';

const root = resolve(new URL('../..', import.meta.url).pathname);
const build = join(root, 'build-web');
const runs = Number(process.env.RUNS || 3);
const work = mkdtempSync(join(tmpdir(), 'brindlecote-web-figures-'));
const mib = (n) => (n / 1048576).toFixed(2) + ' MiB';

// 1. Transfer size: what the service worker fetches on the first load.
const files = ['index.html', 'page.js', 'brindlecote.js', 'brindlecote.wasm', 'brindlecote.data',
               'manifest.webmanifest', 'icon-256.png', 'icon-512.png', 'sw.js'];
let raw = 0, packed = 0;
for (const f of files) {
  const bytes = readFileSync(join(build, f));
  raw += bytes.length;
  const z = gzipSync(bytes, { level: 9 }).length;
  packed += z;
  console.log(`  ${f.padEnd(22)} ${mib(bytes.length).padStart(10)}  gzip ${mib(z).padStart(10)}`);
}
console.log(`first load: ${mib(raw)}, ${mib(packed)} compressed (aim: at most 8 MiB)`);

// 2. First frame, the game's and the bare page's.
const bare = join(work, 'bare');
mkdirSync(bare);
const prefix = execFileSync(join(root, 'tools/web_deps.sh')).toString().trim();
execFileSync('em++', ['-Os', join(root, 'bench/web/bare.cpp'), '-I' + join(prefix, 'include'), join(prefix, 'lib/libSDL2.a'),
  '-sENVIRONMENT=web', '-sALLOW_MEMORY_GROWTH=1', `-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${join(root, 'web/library_functions.json')}`,
  '-o', join(bare, 'brindlecote.js')], { env: { ...process.env, NODE_PATH: '/usr/share/nodejs' }, stdio: 'inherit' });
copyFileSync(join(root, 'web/page.js'), join(bare, 'page.js'));
copyFileSync(join(root, 'web/index.html'), join(bare, 'index.html'));

async function firstFrame(folder) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const server = await new Promise((ready) => { const s = serve(folder, 0, () => ready(s)); });
    const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true,
      userDataDir: mkdtempSync(join(work, 'profile-')), args: chromiumArgs(), defaultViewport: { width: 1920, height: 1080 } });
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/?seed=1`);
    await page.waitForFunction(() => window.brindlecotePage.firstFrameMs > 0, { timeout: 120000 });
    times.push(await page.evaluate(() => window.brindlecotePage.firstFrameMs));
    await browser.close();
    server.close();
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}
const game = await firstFrame(build);
const bareMs = await firstFrame(bare);
console.log(`first frame after page load (median of ${runs}): game ${game.toFixed(0)} ms, bare SDL page ${bareMs.toFixed(0)} ms, ratio ${(game / bareMs).toFixed(2)}`);

// 3. The night's logic per frame: the same headless night on the desktop and under node.
function night(binary, seconds) {
  const dir = mkdtempSync(join(work, 'night-'));
  const start = process.hrtime.bigint();
  execFileSync(binary, ['--headless', '--scene', 'Game', '--night', '1', '--difficulty', 'Normal', '--seed', '7',
    '--bot', 'keeper', '--seconds', String(seconds), '--data-dir', join(dir, 'data')],
    { cwd: dir, env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
  return Number(process.hrtime.bigint() - start) / 1e6;
}
const perFrame = (binary) => {
  const start = Math.min(...[0, 1, 2].map(() => night(binary, 0)));
  const whole = Math.min(...[0, 1, 2].map(() => night(binary, 560)));
  return (whole - start) / (560 * 60);
};
const desktop = perFrame(join(root, 'build/brindlecote'));
const nodeRun = perFrame(join(build, 'brindlecote-node'));

// The same in the browser: the page's program, its main timed by the page.
const nightPage = join(work, 'night');
mkdirSync(nightPage);
for (const f of ['brindlecote.js', 'brindlecote.wasm', 'brindlecote.data']) symlinkSync(join(build, f), join(nightPage, f));
copyFileSync(join(root, 'bench/web/night.html'), join(nightPage, 'index.html'));
const server = await new Promise((ready) => { const s = serve(nightPage, 0, () => ready(s)); });
const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true,
  userDataDir: mkdtempSync(join(work, 'profile-')), args: chromiumArgs() });
async function pageNight(seconds) {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/?seconds=${seconds}`);
  await page.waitForFunction(() => window.night.done, { timeout: 300000 });
  const ms = await page.evaluate(() => window.night.ms);
  await page.close();
  return ms;
}
let browserStart = Infinity, browserWhole = Infinity;
for (let i = 0; i < 3; ++i) {
  browserStart = Math.min(browserStart, await pageNight(0));
  browserWhole = Math.min(browserWhole, await pageNight(560));
}
await browser.close();
server.close();
const browserRun = (browserWhole - browserStart) / (560 * 60);
const us = (ms) => (ms * 1000).toFixed(1) + ' µs';
console.log(`night's logic per frame: desktop ${us(desktop)}, node ${us(nodeRun)} (ratio ${(nodeRun / desktop).toFixed(2)}), ` +
  `chromium ${us(browserRun)} (ratio ${(browserRun / desktop).toFixed(2)}) (aim: within 2)`);
rmSync(work, { recursive: true, force: true });
