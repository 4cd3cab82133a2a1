// The page as an installed app: what a player transfers on the first visit
// and on the next (counted at the server, which compresses and lets the
// hashed files be kept), the title's complete picture, playing with the
// server stopped, a new version replacing the old, and the page opened as a
// file; installable. Prints the figures the README gives.
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';
import {pathToFileURL} from 'node:url';
import puppeteer from 'puppeteer-core';
import {staticFiles} from '../../servers/page/serve-page.mjs';
import {openPage, phone, readScript, runNative, sleep, start, waitForPicture, webBuild} from './browser.mjs';

let session;
let title;
let folder;
before(async () => {
  session = await start();
  title = runNative(readScript('tests/flows/scripts/menu_keys.txt')).shots.title;
  folder = mkdtempSync(join(tmpdir(), 'zolt-offline-'));
  cpSync(join(webBuild, 'page'), folder, {recursive: true});
});
after(async () => {
  await session.stop();
  rmSync(folder, {recursive: true, force: true});
});

// The page's folder served by the page's own handler, counting the bytes
// of every response (headers and body, as sent).
async function countingServer(root, port = 0) {
  const files = staticFiles(root);
  const server = createServer(async (request, response) => {
    if (!await files(request, response)) response.writeHead(404).end();
  });
  server.bytes = 0;
  server.on('connection', socket => socket.on('close', () => {
    server.bytes += socket.bytesWritten;
  }));
  server.sent = () => {
    let open = 0;
    for (const socket of server.sockets) open += socket.bytesWritten;
    return server.bytes + open;
  };
  server.sockets = new Set();
  server.on('connection', socket => {
    server.sockets.add(socket);
    socket.on('close', () => server.sockets.delete(socket));
  });
  await new Promise(done => server.listen(port, '127.0.0.1', done));
  server.url = `http://127.0.0.1:${server.address().port}/`;
  server.stop = () => new Promise(done => {
    server.close(done);
    server.closeAllConnections();
  });
  return server;
}

// Resolves once the server has sent nothing for a second.
async function settled(server) {
  for (let last = -1; last !== server.sent();) {
    last = server.sent();
    await sleep(1000);
  }
}

test('first and second visit, then offline: the transfer, the title\'s picture, a reload with no server', async t => {
  const server = await countingServer(folder);
  t.after(() => server.stop());
  const context = await session.browser.createBrowserContext();
  t.after(() => context.close());
  const {page, log} = await openPage({context, server});
  assert.ok(await waitForPicture(page, title));
  // The service worker has kept the files once it controls the page.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
  const firstVisit = server.sent();
  const titleMs = await page.evaluate(() => window.zoltPage.titleCompleteMs);
  const second = await context.newPage();
  const before = server.sent();
  await second.goto(server.url);
  assert.ok(await waitForPicture(second, title));
  // The browser asks for the service worker again after the page: counted too.
  await settled(server);
  const secondVisit = server.sent() - before;
  console.log(`first visit: ${(firstVisit / 1024).toFixed(1)} KiB transferred; second: ${secondVisit} bytes; ` +
              `the title's complete picture ${titleMs.toFixed(0)} ms after navigation`);
  assert.ok(firstVisit < 190 * 1024, `first visit ${firstVisit} bytes`);
  assert.ok(secondVisit < 2048, `second visit ${secondVisit} bytes`);
  assert.ok(titleMs < 5000, `${titleMs} ms to the title`);

  // No server: the page plays from its copy.
  const port = server.address().port;
  await server.stop();
  await second.reload();
  assert.ok(await waitForPicture(second, title), 'the title with the server stopped');
  await second.keyboard.press('o');
  await second.waitForFunction(() => document.body.dataset.screen === 'options');

  // A new version on the server replaces the old one at the next visit, its
  // files kept in their place.
  const index = readFileSync(join(folder, 'index.html'), 'utf8');
  writeFileSync(join(folder, 'index.html'), index.replace('<title>ZoltBikes</title>', '<title>ZoltBikes, new</title>'));
  const worker = readFileSync(join(folder, 'service_worker.js'), 'utf8');
  writeFileSync(join(folder, 'service_worker.js'), worker.replace(/const version = "(\w+)"/, 'const version = "$1next"'));
  const updated = await countingServer(folder, port);
  t.after(() => updated.stop());
  await second.reload();
  assert.equal(await second.title(), 'ZoltBikes, new');
  await second.waitForFunction(async () => {
    const names = await caches.keys();
    return names.length === 1 && names[0].endsWith('next');
  }, {timeout: 20000});
  assert.ok(await waitForPicture(second, title));
  assert.deepEqual(log.errors, []);
});

test('Chromium would offer to install the page, offline copy and all; its PNG icons are the sizes they say', async () => {
  const {page} = await openPage(session);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
  const cdp = await page.createCDPSession();
  assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  const icons = await page.evaluate(async () => {
    const manifest = await (await fetch(document.querySelector('link[rel="manifest"]').href)).json();
    const touchIcon = document.querySelector('link[rel="apple-touch-icon"]').href;
    const measured = [];
    for (const {src, sizes, type, purpose} of [...manifest.icons, {src: touchIcon, sizes: '180x180', type: 'image/png',
                                                                 purpose: 'apple-touch'}]) {
      if (type !== 'image/png') continue;
      const response = await fetch(new URL(src, location.href));
      const image = await createImageBitmap(await response.blob());
      measured.push({purpose, said: sizes, got: `${image.width}x${image.height}`,
                     type: response.headers.get('content-type')});
    }
    return measured;
  });
  for (const icon of icons) assert.deepEqual([icon.got, icon.type], [icon.said, 'image/png'], icon.purpose);
  assert.deepEqual(icons.map(icon => `${icon.purpose} ${icon.said}`).sort(),
                   ['any 192x192', 'any 512x512', 'apple-touch 180x180', 'maskable 512x512']);
  await page.close();
});

test('opened as a file, the page says how to serve it', async () => {
  const {page} = await openPage(session);
  await page.goto(pathToFileURL(join(webBuild, 'page', 'index.html')).href);
  const said = await page.$eval('#text-screen', element => (element.hidden ? '' : element.innerText));
  assert.match(said, /plays from a web server.*\.\/play\.sh --web/s);
  await page.close();
});

test('the tap-to-turn delay is no more than a key\'s, from the page\'s handler on', async () => {
  const {page} = await openPage(session, '', null, phone);
  assert.ok(await waitForPicture(page, title));
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.screen === 'match');
  const median = values => values.sort((a, b) => a - b)[values.length >> 1];
  const delays = async press => {
    await page.evaluate(() => {
      Module.zoltHost.stats.inputMs.length = 0;
    });
    for (let i = 0; i < 21; ++i) await press();
    const all = await page.evaluate(() => Module.zoltHost.stats.inputMs);
    return {total: median(all.map(each => each.total)), ours: median(all.map(each => each.ours))};
  };
  const key = await delays(() => page.keyboard.press('KeyD'));
  const box = await (await page.$('.zone[data-player="1"][data-side="right"]')).boundingBox();
  const cdp = await page.createCDPSession();
  const tap = await delays(async () => {
    const point = {x: box.x + box.width / 2, y: box.y + box.height / 2};
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  });
  console.log(`input event to keystroke in the buffer (medians of 21): key ${key.total.toFixed(2)} ms ` +
              `(the page's ${key.ours.toFixed(2)} ms), tap ${tap.total.toFixed(2)} ms (the page's ${tap.ours.toFixed(2)} ms)`);
  assert.ok(tap.ours <= key.ours * 2 + 0.2, `the page takes ${tap.ours} ms for a tap, ${key.ours} ms for a key`);
  await page.close();
});
