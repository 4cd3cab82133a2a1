// The page's other players: gamepads (injected through
// navigator.getGamepads, plugged in while the page runs), a keyboard with
// another layout (keys that type other characters at the places of A, D
// and the menu letters), and a player who uses only the keyboard, for the
// page's own controls as well as the game.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {assertSameAsNative, openPage, readScript, runInPage, runNative, sleep, start, waitForPicture}
    from './browser.mjs';

let session;
before(async () => {
  session = await start();
});
after(async () => {
  await session.stop();
});

// Gamepads the test plugs in and presses: window.fakePads, read by the page
// as the browser's own.
function fakeGamepads() {
  window.fakePads = [];
  navigator.getGamepads = () => window.fakePads;
  window.plugPad = name => {
    const index = window.fakePads.length;
    window.fakePads.push({id: `${name} (STANDARD GAMEPAD)`, index, connected: true, mapping: 'standard',
                          buttons: Array.from({length: 17}, () => ({pressed: false, value: 0})), axes: [0, 0, 0, 0]});
  };
}
test('a gamepad plugged in while the page runs steers player 2 through a match, as the runner plays it', async () => {
  // Each of the script's keys from another control of the first pad (player
  // 2's): a button of the standard mapping, or the left stick.
  const script = 'untilkey\nkey Enter\nwait 1000\nkey Left\nuntilkey\nshot round1_end\nkey Esc\nwait 1000\n' +
                 'key Left\nuntilkey\nshot round2_end\nkey Enter\nwait 1000\nkey Right\nuntilkey\nshot game_over\n';
  const controls = [{button: 0}, {button: 14}, {button: 1}, {stick: -1}, {button: 9}, {button: 5}];
  const {page, log} = await openPage(session, '?test', fakeGamepads);
  await page.evaluate(() => window.plugPad('Test pad'));
  const pressOnPad = async (tab, keys) => {
    const {button, stick} = controls.shift();
    assert.equal(keys.length, 1);
    const set = down => tab.evaluate((b, s, on) => {
      const pad = window.fakePads[0];
      if (b !== null) pad.buttons[b] = {pressed: on, value: on ? 1 : 0};
      else pad.axes[0] = on ? s : 0;
    }, button ?? null, stick ?? 0, down);
    await set(true);
    await sleep(100);
    await set(false);
    await sleep(100);
  };
  const trace = await runInPage(page, script, true, pressOnPad);
  await assertSameAsNative(page, trace, runNative(script));
  assert.match(await page.$eval('#pads-note', note => note.textContent), /^Test pad plays player 2\. A starts/);
  assert.deepEqual(log.errors, []);
  await page.close();
  // Playing: a second pad plays player 1; a pad unplugged is let go.
  const live = (await openPage(session, '', fakeGamepads)).page;
  await live.waitForFunction(() => document.body.dataset.screen === 'title');
  await live.evaluate(() => window.plugPad('First pad'));
  await live.evaluate(() => window.plugPad('Second pad'));
  const note = () => live.$eval('#pads-note', element => element.textContent);
  await live.waitForFunction(() => /Second pad/.test(document.getElementById('pads-note').textContent));
  assert.match(await note(), /^First pad plays player 2\. Second pad plays player 1\. A starts/);
  await live.evaluate(() => window.fakePads.shift());
  await live.waitForFunction(() => !/First pad/.test(document.getElementById('pads-note').textContent));
  await live.close();
});

// A Russian layout: the places of the Latin letters type Cyrillic ones.
const russian = {a: 'ф', d: 'в', o: 'щ', i: 'ш', q: 'й', x: 'ч'};
async function typeRussian(page, keys) {
  const cdp = await page.createCDPSession();
  for (const key of keys) {
    const letter = russian[key];
    const event = letter
      ? {code: `Key${key.toUpperCase()}`, key: letter, text: letter, windowsVirtualKeyCode: key.toUpperCase().charCodeAt(0)}
      : null;
    if (event) {
      await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', ...event});
      await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...event});
    } else {
      await page.keyboard.press(key);
    }
  }
  await cdp.detach();
}

test('with a Russian layout player 1 steers and the menus open, by the keys\' places', async () => {
  for (const script of [readScript('tests/flows/scripts/menu_keys.txt'), readScript('tests/flows/scripts/player2_wins.txt')]) {
    const {page, log} = await openPage(session, '?test');
    const trace = await runInPage(page, script, true, typeRussian);
    await assertSameAsNative(page, trace, runNative(script));
    assert.deepEqual(log.errors, []);
    await page.close();
  }
});

// A French (AZERTY) layout: A and Q, Z and W change places, and the digit
// row types symbols unshifted. A script's letter is, in the menus, the key
// that types it; in play, the key at its place; a digit, the digit row's.
const azertyPlaces = {a: 'KeyQ', q: 'KeyA', z: 'KeyW', w: 'KeyZ'};
const azertyTyped = {KeyQ: 'a', KeyA: 'q', KeyW: 'z', KeyZ: 'w', Digit4: '\'', Digit6: '-'};
async function typeFrench(page, keys) {
  const inMenus = ['title', 'options', 'instructions'].includes(await page.evaluate(() => document.body.dataset.screen));
  const cdp = await page.createCDPSession();
  for (const key of keys) {
    let code = null;
    if (/^[a-z]$/.test(key)) code = inMenus ? azertyPlaces[key] || `Key${key.toUpperCase()}` : `Key${key.toUpperCase()}`;
    else if (/^[0-9]$/.test(key)) code = `Digit${key}`;
    if (code === null) {
      await page.keyboard.press(key);
      continue;
    }
    const typed = azertyTyped[code] || key;
    const event = {code, key: typed, text: typed, windowsVirtualKeyCode: code.at(-1).charCodeAt(0)};
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', ...event});
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...event});
  }
  await cdp.detach();
}

test('with a French layout the menu letters are the keys that type them, the letters steer by place, the digits count',
     async () => {
  for (const script of [readScript('tests/flows/scripts/menu_keys.txt'), readScript('tests/flows/scripts/player1_wins.txt'),
                        readScript('tests/flows/scripts/player2_wins.txt')]) {
    const {page, log} = await openPage(session, '?test');
    const trace = await runInPage(page, script, true, typeFrench);
    await assertSameAsNative(page, trace, runNative(script));
    assert.deepEqual(log.errors, []);
    await page.close();
  }
});

test('keys by place are named as the keyboard shows them: the French Q for player 1\'s left, the German Z', async () => {
  for (const [name, places, chosenCode] of [
    ['French', {KeyA: 'q', KeyQ: 'a', KeyD: 'd', KeyW: 'z'}, 'KeyW'],
    ['German', {KeyA: 'a', KeyD: 'd', KeyY: 'z', KeyZ: 'y'}, 'KeyY'],
  ]) {
    const {page, log} = await openPage(session);
    // The browser's layout map, laid before the page's scripts run again.
    await page.evaluateOnNewDocument(layout => {
      navigator.keyboard.getLayoutMap = async () => new Map(Object.entries(layout));
    }, places);
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.screen === 'title');
    const left = await page.$$eval('[data-key="KeyA"]', all => [...new Set(all.map(each => each.textContent))]);
    assert.deepEqual(left, [places.KeyA.toUpperCase()], name);
    await page.click('#keys-panel summary');
    await page.click('#keys-player2-left-key');
    const cdp = await page.createCDPSession();
    const typed = places[chosenCode];
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', code: chosenCode, key: typed, text: typed});
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', code: chosenCode, key: typed, text: typed});
    await cdp.detach();
    assert.equal(await page.$eval('#keys-player2-left-key', button => button.textContent), 'Z', name);
    await page.evaluate(() => localStorage.removeItem('zoltKeys'));
    assert.deepEqual(log.errors, []);
    await page.close();
  }
});

test('by the keyboard alone: every control reached by Tab and used, none of it reaching the game', async () => {
  const menus = runNative(readScript('tests/flows/scripts/menu_keys.txt')).shots;
  const {page, log} = await openPage(session);
  assert.ok(await waitForPicture(page, menus.title));
  const focused = () => page.evaluate(() => {
    const element = document.activeElement;
    return element.id || element.name || element.getAttribute('aria-label') || element.tagName.toLowerCase();
  });
  const tabTo = async wanted => {
    for (let i = 0; i < 30; ++i) {
      await page.keyboard.press('Tab');
      if (await focused() === wanted) return;
    }
    assert.fail(`Tab never reached ${wanted}`);
  };
  // The game's screen first, with a visible focus and a text alternative.
  await tabTo('screen');
  assert.match(await page.$eval('#screen', canvas => canvas.getAttribute('aria-label')), /game's screen/);
  assert.notEqual(await page.$eval('#screen', canvas => getComputedStyle(canvas).outlineStyle), 'none');
  assert.match(await page.$eval('#screen-said', region => region.textContent), /^Title screen/);
  await tabTo('mute');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#mute', button => button.getAttribute('aria-pressed')), 'true');
  await page.keyboard.press('Space');  // the focused button's, not the game's: no match starts
  assert.equal(await page.$eval('#mute', button => button.getAttribute('aria-pressed')), 'false');
  await tabTo('touch-toggle');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#touch', element => element.hidden), false);
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#touch', element => element.hidden), true);
  await tabTo('scaling');
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.$eval('#screen', canvas => canvas.classList.contains('sharp')), true);
  // Sharp: the title's 640x480 at whole factors, every pixel alike.
  const size = await page.$eval('#screen', canvas => [canvas.getBoundingClientRect().width, canvas.getBoundingClientRect().height]);
  assert.ok(size[0] % 640 === 0 && size[1] % 480 === 0, `sharp picture ${size}`);
  await tabTo('summary');
  await page.keyboard.press('Enter');  // opens the keys panel
  await tabTo('keys-player1-left-key');
  await page.keyboard.press('Enter');
  await page.keyboard.press('KeyQ');  // Q steers player 1 left from now on
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Q');
  await tabTo('download-recording');
  await tabTo('open-recording');
  // Esc gives the keys back to the game: Q now stands for A, and quits nothing.
  await page.keyboard.press('Escape');
  assert.equal(await focused(), 'screen');
  await page.keyboard.press('q');
  await sleep(3000);  // the title is drawn again, flushing what is typed meanwhile
  assert.equal(await page.$eval('#text-screen', element => element.hidden), true, 'Q quit the game');
  await page.keyboard.press('o');
  assert.ok(await waitForPicture(page, menus.options), 'the options screen, by the keyboard');
  await page.keyboard.press('Escape');
  assert.ok(await waitForPicture(page, menus.title));
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyM');
  await page.keyboard.up('Alt');
  assert.equal(await page.$eval('#mute', button => button.getAttribute('aria-pressed')), 'true', 'Alt+M mutes');
  const recording = await page.evaluate(() => Module.FS.readFile('/recording.txt', {encoding: 'utf8'}));
  const keys = recording.split('\n').filter(line => /^at \S+ \S/.test(line)).map(line => line.split(' ')[2]);
  assert.deepEqual(keys, ['a', 'o', 'Esc'], 'the recording holds the game\'s keys alone');
  // The riders, last: a change ends the recording.
  await tabTo('1');
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.$eval('#computer-riders select[name="1"]', select => select.value), '1');
  assert.match(await page.$eval('#notice', element => element.textContent), /Novice\) rides player 1/);
  await tabTo('2');
  await page.evaluate(() => localStorage.removeItem('zoltKeys'));
  assert.deepEqual(log.errors, []);
  await page.close();
});
