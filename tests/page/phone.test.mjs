// The page as players on phones, tablets and pads hold it: no stray key or
// button ends the game, nothing covers the picture, sharp pixels at a
// useful size, touch that fits thumbs (a held steering button turns once, a
// tap on the picture answers it, a drag there scrolls nothing).
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {openPage, phone, phoneAcross, readScript, runNative, sleep, start, waitForPicture} from './browser.mjs';

let session;
let menus;
before(async () => {
  session = await start();
  menus = runNative(readScript('tests/flows/scripts/menu_keys.txt')).shots;
});
after(async () => {
  await session.stop();
});

// Gamepads the test plugs in and presses (as input.test.mjs's).
function fakeGamepads() {
  window.fakePads = [];
  navigator.getGamepads = () => window.fakePads;
  window.plugPad = () => window.fakePads.push({id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true,
    mapping: 'standard', buttons: Array.from({length: 17}, () => ({pressed: false, value: 0})), axes: [0, 0, 0, 0]});
  window.audioContexts = 0;
  const Made = window.AudioContext;
  window.AudioContext = class extends Made {
    constructor(options) {
      super(options);
      window.audioContexts += 1;
    }
  };
}
async function pressPad(page, button) {
  const set = on => page.evaluate((b, down) => {
    window.fakePads[0].buttons[b] = {pressed: down, value: down ? 1 : 0};
  }, button, on);
  await set(true);
  await sleep(150);
  await set(false);
  await sleep(150);
}

// A key of another layout: `code` the place, `key` what it types there.
async function typeAt(page, code, key) {
  const cdp = await page.createCDPSession();
  const event = {code, key, text: key, windowsVirtualKeyCode: key.toUpperCase().charCodeAt(0)};
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', ...event});
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...event});
  await cdp.detach();
}

const screen = page => page.evaluate(() => document.body.dataset.screen);
const ended = page => page.$eval('#text-screen', element => !element.hidden);

test('no stray key or button ends the game at the title: Esc, pad B, the French A; Q asks first, pad A starts',
     async () => {
  const {page, log} = await openPage(session, '', fakeGamepads);
  assert.ok(await waitForPicture(page, menus.title));
  await page.evaluate(() => window.plugPad());
  await page.keyboard.press('Escape');
  await pressPad(page, 1);
  await typeAt(page, 'KeyQ', 'a');  // the French key capped A, where a US keyboard has Q
  await typeAt(page, 'KeyA', 'q');  // the French key capped Q: it asks
  assert.match(await page.$eval('#notice', element => element.textContent), /Q again ends it/);
  await sleep(1500);
  assert.equal(await ended(page), false, 'the game ended');
  assert.ok(await waitForPicture(page, menus.title), 'the title, as it was: the games won kept');
  // The pad alone reaches the options (north), and the sound started with its first press.
  assert.equal(await page.evaluate(() => window.audioContexts), 1);
  await pressPad(page, 3);
  assert.ok(await waitForPicture(page, menus.options), 'the options, by the pad');
  await pressPad(page, 1);
  assert.ok(await waitForPicture(page, menus.title), 'back to the title by B');
  await pressPad(page, 8);  // Back: the computer on the other bike
  assert.deepEqual(new URL(page.url()).searchParams.getAll('computer'), ['1:3']);
  await pressPad(page, 0);
  await page.waitForFunction(() => document.body.dataset.screen === 'match', {timeout: 10000});
  assert.deepEqual(log.errors, []);
  await page.close();
});

// Touches by the DevTools protocol: a finger down at each point, held `ms`, lifted.
async function touch(page, points, ms = 100) {
  const cdp = await page.createCDPSession();
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: points.map((p, id) => ({...p, id}))});
  await sleep(ms);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await cdp.detach();
}
const middleOf = (page, selector) => page.$eval(selector, element => {
  const box = element.getBoundingClientRect();
  return {x: box.x + box.width / 2, y: box.y + box.height / 2};
});
const recordedKeys = page => page.evaluate(() => Module.FS.readFile('/recording.txt', {encoding: 'utf8'})
    .split('\n').filter(line => /^at \S+ \S/.test(line)).map(line => line.split(' ')[2]));

test('a phone plays against the computer from its Start; a held steering button turns once, unless repeat is chosen',
     async () => {
  const {page, log} = await openPage(session, '', null, phone);
  await page.waitForFunction(() => document.body.dataset.screen === 'title');
  assert.deepEqual(new URL(page.url()).searchParams.getAll('computer'), ['2:3']);
  assert.equal(await page.$eval('#touch-computer', button => button.getAttribute('aria-pressed')), 'true');
  await touch(page, [await middleOf(page, '#menu-pad [data-code="Enter"]')]);
  await page.waitForFunction(() => document.body.dataset.screen === 'match');
  await sleep(1500);  // the countdown
  const right = await middleOf(page, '.zone[data-player="1"][data-side="right"]');
  await touch(page, [right], 1500);
  assert.deepEqual((await recordedKeys(page)).filter(key => key === 'd'), ['d'], 'one turn for a held button');
  await page.$eval('#touch-repeat', box => box.click());
  while (await screen(page) !== 'match') {
    await touch(page, [await middleOf(page, '#screen')]);
    await sleep(500);
  }
  await touch(page, [right], 1500);
  assert.ok((await recordedKeys(page)).filter(key => key === 'd').length > 3, 'chosen, held repeats');
  assert.equal(await page.evaluate(() => localStorage.getItem('zoltTouchRepeat')), 'on');
  assert.deepEqual(log.errors, []);
  await page.close();
});

test('on a phone nothing covers the picture, upright or across, a notice shown or not; full screen and mute at hand',
     async () => {
  for (const viewport of [phone, phoneAcross]) {
    const {page, log} = await openPage(session, '', null, viewport);
    await page.waitForFunction(() => document.body.dataset.screen === 'title');
    for (const target of ['fullscreen', 'mute']) {
      const box = await page.$eval(`#menu-pad [data-click="${target}"]`, button => button.getBoundingClientRect().toJSON());
      assert.ok(box.height >= 44 && box.bottom <= viewport.height && box.right <= viewport.width, JSON.stringify(box));
    }
    await touch(page, [await middleOf(page, '#touch-computer')]);  // a notice: a person rides player 2
    assert.equal(await page.$eval('#notice', element => element.hidden), false);
    await touch(page, [await middleOf(page, '#menu-pad [data-code="Enter"]')]);
    await page.waitForFunction(() => document.body.dataset.screen === 'match');
    const covered = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      const found = [];
      for (let x = 0.02; x < 1; x += 0.12) {
        for (let y = 0.02; y < 1; y += 0.12) {
          const over = document.elementFromPoint(box.x + x * box.width, box.y + y * box.height);
          if (over !== canvas) found.push(over && (over.id || over.tagName));
        }
      }
      return found;
    });
    assert.deepEqual(covered, [], `${viewport.width}x${viewport.height}`);
    assert.deepEqual(log.errors, []);
    await page.close();
  }
});

test('sharp pixels on a DPR-3 phone across: a whole factor of device pixels, at least 300 CSS px wide', async () => {
  const {page} = await openPage(session, '', () => localStorage.setItem('zoltScaling', 'integer'), phoneAcross);
  await page.waitForFunction(() => document.body.dataset.screen === 'title');
  const width = await page.$eval('#screen', canvas => canvas.getBoundingClientRect().width);
  assert.ok(width >= 300, `${width} CSS px`);
  assert.equal(Math.round(width * 3) % 640, 0, `${width * 3} device px`);
  await page.close();
});

test('the picture on a phone: a drag that starts on it, or on the buttons, scrolls nothing; a tap starts a match',
     async () => {
  const {page, log} = await openPage(session, '', null, phone);
  await page.waitForFunction(() => document.body.dataset.screen === 'title');
  for (const selector of ['#screen', '.zone[data-side="left"]:not([hidden] *)', '#menu-pad']) {
    const from = await middleOf(page, selector);
    const cdp = await page.createCDPSession();
    await cdp.send('Input.synthesizeScrollGesture', {x: Math.round(from.x), y: Math.round(from.y), yDistance: -250,
                                                     gestureSourceType: 'touch', speed: 800});
    await cdp.detach();
    assert.equal(await page.evaluate(() => window.scrollY), 0, `a drag from ${selector} scrolled`);
  }
  assert.equal(await screen(page), 'title');
  await touch(page, [await middleOf(page, '#screen')]);
  await page.waitForFunction(() => document.body.dataset.screen === 'match', {timeout: 10000});
  assert.deepEqual(log.errors, []);
  await page.close();
});
