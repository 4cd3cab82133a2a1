// What the page tests share: the page served on 127.0.0.1, the system's
// Chromium driven by puppeteer-core, and the native runner's results to
// compare with. ZOLT_NATIVE_BUILD and ZOLT_WEB_BUILD name the two builds.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';
import puppeteer from 'puppeteer-core';
import {serve} from '../../servers/page/serve-page.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const nativeBuild = resolve(process.env.ZOLT_NATIVE_BUILD || join(root, 'build'));
export const webBuild = resolve(process.env.ZOLT_WEB_BUILD || join(root, 'build/web'));

function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], {encoding: 'utf8'}).trim();
}

// The system's Chromium, headless, with `more` flags.
export function launchBrowser(more = []) {
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      ...(process.getuid() === 0 ? ['--no-sandbox'] : []),
      '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', ...more,
    ],
  });
}

// One browser and one server for a test file.
export async function start() {
  const server = await serve(join(webBuild, 'page'));
  const browser = await launchBrowser();
  return {
    server,
    browser,
    async stop() {
      await browser.close();
      server.close();
    },
  };
}

export const desktop = {width: 1280, height: 720};
export const phone = {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3};
export const phoneAcross = {width: 844, height: 390, isMobile: true, hasTouch: true, isLandscape: true,
                            deviceScaleFactor: 3};
export const tablet = {width: 1024, height: 768, isMobile: true, hasTouch: true, isLandscape: true,
                       deviceScaleFactor: 2};

// A new tab (1280x720 unless `viewport` says otherwise) that records its
// console, its errors and every request.
export async function openPage(session, query = '', beforeLoad = null, viewport = desktop) {
  const page = await (session.context || session.browser).newPage();
  await page.setViewport(viewport);
  const log = {console: [], errors: [], requests: []};
  page.on('console', message => log.console.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', error => log.errors.push(error.message));
  page.on('request', request => log.requests.push(request.url()));
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(session.server.url + query);
  return {page, log};
}

// The native runner on a script: its trace and its shots as PNG data URLs.
export function runNative(scriptText) {
  const work = mkdtempSync(join(tmpdir(), 'zolt-web-'));
  try {
    const script = join(work, 'script.txt');
    execFileSync('sh', ['-c', 'cat > "$1"', 'sh', script], {input: scriptText});
    execFileSync(join(nativeBuild, 'zoltbikes-headless'), ['--script', script, '--out', join(work, 'out')],
                 {cwd: nativeBuild});
    const shots = {};
    for (const file of readdirSync(join(work, 'out'))) {
      if (file.endsWith('.png')) {
        shots[file.slice(0, -4)] = 'data:image/png;base64,' + readFileSync(join(work, 'out', file)).toString('base64');
      }
    }
    return {trace: readFileSync(join(work, 'out', 'trace.txt'), 'utf8'), shots};
  } finally {
    rmSync(work, {recursive: true, force: true});
  }
}

// Pixels that differ from a PNG: a shot the page's test mode kept (by its
// name), or the canvas as it is now (null); -1 for no such shot, -2 for
// another size.
export function differingPixels(page, shotName, pngUrl) {
  return page.evaluate(async (name, url) => {
    const canvasNow = () => {
      // A copy, so that the page's own canvas is never read back.
      const canvas = document.getElementById('screen');
      const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
      copy.drawImage(canvas, 0, 0);
      return copy.getImageData(0, 0, canvas.width, canvas.height);
    };
    const shot = name === null ? canvasNow() : window.zoltTest.shots[name];
    if (!shot) return -1;
    const image = new Image();
    image.src = url;
    await image.decode();
    if (image.width !== shot.width || image.height !== shot.height) return -2;
    const decoded = new OffscreenCanvas(image.width, image.height).getContext('2d');
    decoded.drawImage(image, 0, 0);
    const expected = decoded.getImageData(0, 0, image.width, image.height).data;
    let differing = 0;
    for (let i = 0; i < expected.length; i += 4) {
      differing += expected[i] !== shot.data[i] || expected[i + 1] !== shot.data[i + 1] ||
                   expected[i + 2] !== shot.data[i + 2];
    }
    return differing;
  }, shotName, pngUrl);
}

// The page's trace and shots are the native runner's (`native`, from runNative).
export async function assertSameAsNative(page, trace, native) {
  assert.equal(trace, native.trace);
  for (const [name, png] of Object.entries(native.shots)) {
    assert.equal(await differingPixels(page, name, png), 0, `${name}: pixels differ from the native runner's`);
  }
}

// The key commands of a script, each a list of puppeteer key names.
const keyNames = {Esc: 'Escape', Up: 'ArrowUp', Left: 'ArrowLeft', Right: 'ArrowRight', Down: 'ArrowDown',
                  PgUp: 'PageUp', PgDn: 'PageDown'};
export function keyCommands(script) {
  return script.split('\n').map(line => line.trim().split(/\s+/))
      .filter(words => words[0] === 'key').map(words => words.slice(1).map(key => keyNames[key] || key));
}

// Presses one command's keys on the keyboard. Distinct keys go down
// together, as a hand pressing them at once would.
export async function pressOnKeyboard(page, keys) {
  if (new Set(keys).size === keys.length) {
    for (const key of keys) await page.keyboard.down(key);
    for (const key of keys) await page.keyboard.up(key);
  } else {
    for (const key of keys) await page.keyboard.press(key);
  }
}

// Types a script's keys into a page running it with --typed, each command
// when the program wants it, by `pressKeys(page, keys)`.
export async function typeScriptKeys(page, script, pressKeys = pressOnKeyboard) {
  let typed = 0;
  for (const keys of keyCommands(script)) {
    // Polled, not on animation frames, which a hidden page has none of.
    await page.waitForFunction(n => window.zoltTest.keysWanted > n || window.zoltTest.exitCode !== null,
                               {timeout: 60000, polling: 100}, typed);
    await pressKeys(page, keys);
    typed += keys.length;
  }
}

// Runs a script in the page's test mode (typed: its keys pressed by
// `pressKeys`) and waits for its end; gives the page's trace.
export async function runInPage(page, script, typed, pressKeys = pressOnKeyboard) {
  await page.waitForFunction(() => window.zoltTest && window.zoltTest.ready);
  await page.evaluate((text, keysTyped) => window.zoltTest.start(text, keysTyped), script, typed);
  if (typed) await typeScriptKeys(page, script, pressKeys);
  await page.waitForFunction(() => window.zoltTest.exitCode !== null, {timeout: 120000});
  return page.evaluate(() => window.zoltTest.trace);
}

// Waits until the canvas shows `png` (a data URL).
export function waitForPicture(page, png, ms = 20000) {
  return waitUntil(async () => (await differingPixels(page, null, png)) === 0, ms);
}

// The page's files and their size gzipped at the highest level, in bytes:
// what a compressing server sends.
export function downloadGzipped() {
  const pageDir = join(webBuild, 'page');
  const files = readdirSync(pageDir);
  return {files, bytes: files.reduce((sum, file) => sum + gzipSync(readFileSync(join(pageDir, file)), {level: 9}).length, 0)};
}

export const readScript = relative => readFileSync(join(root, relative), 'utf8');
export const sleep = ms => new Promise(done => setTimeout(done, ms));

// Polls `condition` (an async function) every 50 ms for at most `ms`.
export async function waitUntil(condition, ms) {
  const end = Date.now() + ms;
  for (;;) {
    if (await condition()) return true;
    if (Date.now() > end) return false;
    await sleep(50);
  }
}
