// The web build in a real browser: Debian's chromium, headless, driven by puppeteer-core over the
// DevTools protocol, against the build served on the loopback address (tools/web_serve.mjs).
//
//   tools/web && (cd tests/web && npm ci && node --test)
//
// WEB_BUILD_DIR (default build-web) is the web build; DESKTOP_BINARY (default build/brindlecote)
// the desktop build whose headless screenshots the page's must match; CHROMIUM the browser.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../../tools/web_serve.mjs';
import { chromiumArgs, findChromium } from './chromium.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = resolve(process.env.WEB_BUILD_DIR || join(root, 'build-web'));
const desktop = resolve(process.env.DESKTOP_BINARY || join(root, 'build/brindlecote'));
// A screenshot of the page and the desktop's of the same state may differ by the browser's own
// drawing (WebGL's filtering and blending, the monitor's random noise): at most this much on
// average per channel, out of 255.
const kMeanDifference = 6;

let server, browser, origin, profile, work;

before(async () => {
  assert.ok(existsSync(join(buildDir, 'brindlecote.wasm')), `no web build in ${buildDir}: run tools/web`);
  assert.ok(existsSync(desktop), `no desktop build at ${desktop}: run tools/build.sh brindlecote`);
  work = mkdtempSync(join(tmpdir(), 'brindlecote-web-test-'));
  profile = join(work, 'profile');
  await new Promise((ready) => {
    server = serve(buildDir, 0, (port) => {
      origin = `http://127.0.0.1:${port}`;
      ready();
    });
  });
  browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args: chromiumArgs(),
    defaultViewport: { width: 1920, height: 1080, hasTouch: true },
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

// A page of the game with its console errors and the calls that reached the stand-ins.
// Each in a context of its own, so each begins as a first start with empty storage.
// doNotTrack: the browser's navigator.doNotTrack. soundHeld: the page's audio contexts start
// suspended and resume only from an input that may start sound, as a phone's browser has them
// (the DevTools protocol's navigation counts as an input, so headless chromium would not hold them).
async function openGame(query = '?seed=1', { doNotTrack, soundHeld } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  if (soundHeld) {
    await page.evaluateOnNewDocument(() => {
      const Original = window.AudioContext;
      window.AudioContext = class extends Original {
        constructor(...options) {
          super(...options);
          this.suspend();
        }
        // A touch's start is not yet an input that may start sound; its end is.
        resume() {
          return window.event && window.event.type === 'touchstart' ? Promise.resolve() : super.resume();
        }
      };
    });
  }
  if (doNotTrack !== undefined) {
    await page.evaluateOnNewDocument((value) => {
      Object.defineProperty(Navigator.prototype, 'doNotTrack', { get: () => value, configurable: true });
    }, doNotTrack);
  }
  await page.setViewport({ width: 1920, height: 1080, hasTouch: true });
  const errors = [];
  // Chromium reports its own intervention on the DevTools protocol's synthetic touches (they come
  // as not cancelable, and SDL asks to cancel them) at the error level: the browser's, not the page's.
  const intervention = /^Ignored attempt to cancel a touch(start|move|end) event with cancelable=false/;
  page.on('console', (m) => m.type() === 'error' && !intervention.test(m.text()) && errors.push(m.text()));
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.evaluateOnNewDocument(() => {
    window.standIns = { links: [], shares: [] };
    // Installed over the page's own once it has made them (page.js runs before the game).
    document.addEventListener('DOMContentLoaded', () => {
      window.brindlecotePage.openLink = (url) => window.standIns.links.push(url);
      window.brindlecotePage.share = (text) => window.standIns.shares.push(text);
    });
  });
  await page.goto(origin + '/' + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.brindlecotePage && window.brindlecotePage.frames > 2, { timeout: 60000 });
  return { page, errors };
}

const pointOf = (page, name) =>
  page.evaluate((n) => {
    const x = Module.ccall('brindlecote_control_x', 'number', ['string'], [n]);
    const y = Module.ccall('brindlecote_control_y', 'number', ['string'], [n]);
    return x < 0 ? null : { x, y };
  }, name);

async function waitForControl(page, name, timeout = 30000) {
  await page.waitForFunction(
    (n) => Module.ccall('brindlecote_control_x', 'number', ['string'], [n]) >= 0, { timeout, polling: 100 }, name);
}

// A finger on the control for a tenth of a second, as a player taps.
async function tap(page, name) {
  const p = await pointOf(page, name);
  assert.ok(p, `no control named ${name} on screen`);
  await page.touchscreen.touchStart(p.x, p.y);
  await new Promise((r) => setTimeout(r, 100));
  await page.touchscreen.touchEnd();
  await new Promise((r) => setTimeout(r, 100));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The desktop build's headless screenshot of a state, made by a script.
function desktopShot(flags, script, name) {
  const dir = mkdtempSync(join(work, 'desktop-'));
  writeFileSync(join(dir, 'run.script'), script);
  execFileSync(desktop, ['--headless', ...flags, '--script', 'run.script', '--data-dir', join(dir, 'data')], {
    cwd: dir,
    env: { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_FRAMEBUFFER_ACCELERATION: '0' },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  return readFileSync(join(dir, name));
}

// Mean absolute difference per channel (0 to 255) of two PNGs of the same size, decoded by the browser.
async function meanDifference(page, a, b) {
  return page.evaluate(async (pngs) => {
    const pixels = await Promise.all(pngs.map(async (base64) => {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + base64)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    }));
    if (pixels[0].width !== pixels[1].width || pixels[0].height !== pixels[1].height) return 255;
    let sum = 0;
    const [p, q] = [pixels[0].data, pixels[1].data];
    for (let i = 0; i < p.length; i += 4) {
      sum += Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]);
    }
    return sum / (p.length / 4 * 3);
  }, [a.toString('base64'), b.toString('base64')]);
}

test('touch takes the menu into night 1 and opens the monitor, drawn as the desktop draws them', async () => {
  const { page, errors } = await openGame('?seed=1', { soundHeld: true });
  // A first start asks for the language; English, then the menu as the desktop draws it.
  await waitForControl(page, 'Choose0');
  // The browser holds the sound until the first input (the call waits for it); the tap starts it.
  const soundRunning = () => page.evaluate(() => Module.ccall('brindlecote_sound_running', 'number', [], []));
  assert.equal(await soundRunning(), 0, 'sound before any input');
  await tap(page, 'Choose0');
  await page.waitForFunction(() => Module.ccall('brindlecote_sound_running', 'number', [], []) === 1, { timeout: 5000 });
  await waitForControl(page, 'Night1');
  await sleep(1500);
  const menu = await page.screenshot({ type: 'png' });
  const menuDiff = await meanDifference(page, menu, desktopShot(['--scene', 'MainMenu', '--seed', '1'],
    'tap Choose0\nwait 1.5\nscreenshot menu.png\n', 'menu.png'));
  console.log(`menu: mean difference ${menuDiff.toFixed(2)}/255`);
  assert.ok(menuDiff <= kMeanDifference, `the menu differs from the desktop's by ${menuDiff.toFixed(2)}/255`);

  await tap(page, 'Night1');
  await waitForControl(page, 'PlayNight');
  await sleep(500);
  await tap(page, 'PlayNight');
  await waitForControl(page, 'CameraToggle');
  await sleep(1000);
  await tap(page, 'CameraToggle');
  await waitForControl(page, '4-C');
  await sleep(1000);
  const camera = await page.screenshot({ type: 'png' });
  const cameraDiff = await meanDifference(page, camera, desktopShot(
    ['--scene', 'Game', '--night', '1', '--seed', '1'], 'wait 1\ntap CameraToggle\nwait 1\nscreenshot camera.png\n', 'camera.png'));
  console.log(`camera 1-A: mean difference ${cameraDiff.toFixed(2)}/255`);
  assert.ok(cameraDiff <= kMeanDifference, `camera 1-A differs from the desktop's by ${cameraDiff.toFixed(2)}/255`);
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('a chosen language survives a reload; damaged stored settings are put aside as on the desktop', async () => {
  const { page, errors } = await openGame();
  // The first start's question: Español.
  await waitForControl(page, 'Choose2');
  await tap(page, 'Choose2');
  // The save is durable once the browser's storage has taken it; then a reload finds it.
  await page.waitForFunction(() => {
    try { return JSON.parse(new TextDecoder().decode(FS.readFile('/save/brindlecote/settings.json'))).SelectedLanguage !== undefined; }
    catch { return false; }
  }, { timeout: 10000 });
  await sleep(500);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.brindlecotePage.frames > 2, { timeout: 60000 });
  const stored = await page.evaluate(() => JSON.parse(new TextDecoder().decode(FS.readFile('/save/brindlecote/settings.json'))));
  assert.equal(stored.SelectedLanguage, 2);
  // Not a first start any more: the menu, with no question.
  await waitForControl(page, 'Night1');
  assert.equal(await pointOf(page, 'Choose0'), null);

  // Damage the stored file, as a torn write by another program would, and start again.
  await page.evaluate(() => new Promise((done) => {
    FS.writeFile('/save/brindlecote/settings.json', '{"SelectedLanguage": 2, "MaxCompl');
    FS.syncfs(false, done);
  }));
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.brindlecotePage.frames > 2, { timeout: 60000 });
  const names = await page.evaluate(() => FS.readdir('/save/brindlecote'));
  assert.ok(names.some((n) => n.startsWith('settings.json.corrupt-')), `the damaged file is kept aside: ${names}`);
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('links and shares reach the page', async () => {
  const { page, errors } = await openGame();
  // A player who has won night 1: the second newspaper, with the community links, is out.
  await page.evaluate(() => new Promise((done) => {
    FS.writeFile('/save/brindlecote/settings.json', '{"MaxCompletedNight": 1, "SelectedLanguage": 0}');
    FS.syncfs(false, done);
  }));
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.brindlecotePage.frames > 2, { timeout: 60000 });
  await waitForControl(page, 'Night2');
  await sleep(1000);
  await tap(page, 'Night2');
  await waitForControl(page, 'VideoChannel');
  await sleep(800);
  await tap(page, 'VideoChannel');
  await page.waitForFunction(() => window.standIns.links.length > 0, { timeout: 5000 });
  const links = await page.evaluate(() => window.standIns.links);
  assert.equal(links.length, 1);
  assert.match(links[0], /^https:\/\//);
  // Sharing: the platform's own call, as the endless result's share button makes it.
  await page.evaluate(() => Module.ccall('brindlecote_share_for_test', null, ['string'], ['I survived 04:12']));
  assert.deepEqual(await page.evaluate(() => window.standIns.shares), ['I survived 04:12']);
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test("the browser's Do Not Track keeps uploads off for a player who opted in", async () => {
  for (const [doNotTrack, allowed] of [['1', 0], ['0', 1]]) {
    const { page, errors } = await openGame('?seed=1', { doNotTrack });
    await page.evaluate(() => new Promise((done) => {
      FS.writeFile('/save/brindlecote/settings.json', '{"AnalyticsUpload": 1, "SelectedLanguage": 0}');
      FS.syncfs(false, done);
    }));
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.brindlecotePage.frames > 2, { timeout: 60000 });
    const answer = await page.evaluate(() => Module.ccall('brindlecote_uploads_allowed', 'number', [], []));
    assert.equal(answer, allowed, `navigator.doNotTrack ${doNotTrack}`);
    assert.deepEqual(errors, []);
    await page.browserContext().close();
  }
});
