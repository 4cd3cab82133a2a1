// The page in headless Chromium: the same pictures and trace as the native
// runner, keys typed into the page, the real-time page as a person meets it,
// and the bad situations: no sound, damaged run-time files, a hidden tab.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {assertSameAsNative, downloadGzipped, openPage, readScript, root, runInPage, runNative, sleep, start, waitForPicture, waitUntil}
    from './browser.mjs';

let session;
let menus;  // the native runner's title, options and instructions
before(async () => {
  session = await start();
  menus = runNative(readScript('tests/flows/scripts/menu_keys.txt')).shots;
});
after(async () => {
  await session.stop();
});

// While a match runs: sixteen keys held at once, then the match goes on.
const sixteenKeys = `untilkey
key Enter
wait 2500
key a d b c e f g h i j k l m n o p
wait 1500
shot after_sixteen_keys
`;

describe('the test mode on the virtual clock gives the native runner\'s trace and pictures', () => {
  const cases = [
    {name: 'every menu key, scripted', script: readScript('tests/flows/scripts/menu_keys.txt'), typed: false},
    {name: 'a whole match, scripted', script: readScript('tests/flows/scripts/player2_wins.txt'), typed: false},
    {name: 'a whole match by typed keys', script: readScript('tests/flows/scripts/player2_wins.txt'), typed: true},
    {name: 'every menu key, typed', script: readScript('tests/flows/scripts/menu_keys.txt'), typed: true},
    {name: 'sixteen keys at once: the sixteenth dropped, no hang', script: sixteenKeys, typed: true},
    {name: 'a match between computer riders, scripted', script: readScript('tests/flows/scripts/computers_only.txt'),
     typed: false},
  ];
  for (const {name, script, typed} of cases) {
    test(name, async () => {
      const {page, log} = await openPage(session, '?test');
      const trace = await runInPage(page, script, typed);
      await assertSameAsNative(page, trace, runNative(script));
      assert.deepEqual(log.errors, []);
      await page.close();
    });
  }
});

test('in real time: title, options and instructions as the runner draws them; Q twice leaves, Play again returns', async () => {
  const native = menus;
  const {page, log} = await openPage(session);
  const shows = png => waitForPicture(page, png);
  // A key typed while the title animates is flushed, as on the PC: each
  // key waits for the screen it is meant for.
  assert.ok(await shows(native.title), 'the title screen');
  // The README's picture of the page, made again with the goldens. It is not
  // compared: the page's text is in the machine's own fonts.
  if (process.env.ZOLT_UPDATE_GOLDENS === '1') await page.screenshot({path: join(root, 'tests/goldens/web_page.png')});
  // Keys the game reads do not scroll the page (taller than the window
  // here); on the title they only draw it again.
  for (const key of ['ArrowDown', 'PageDown', 'End']) await page.keyboard.press(key);
  assert.ok(await shows(native.title), 'the title screen drawn again');
  assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page scrolled');
  await page.keyboard.press('o');
  assert.ok(await shows(native.options), 'the options screen');
  await page.keyboard.press('Escape');
  assert.ok(await shows(native.title), 'the title screen again');
  await page.keyboard.press('i');
  assert.ok(await shows(native.instructions), 'the instructions screen');
  await page.keyboard.press('Space');
  assert.ok(await shows(native.title), 'the title screen after the instructions');
  // Q asks first on the page; the second puts the game away, and Play
  // again brings it back as it was.
  await page.keyboard.press('q');
  await sleep(500);
  assert.equal(await page.$eval('#text-screen', element => element.hidden), true, 'one Q ended the game');
  await page.keyboard.press('q');
  await page.waitForFunction(() => document.getElementById('ended').textContent.includes('You left the game'));
  await page.keyboard.press('Enter');  // the focused Play again
  assert.equal(await page.$eval('#text-screen', element => element.hidden), true);
  assert.ok(await shows(native.title), 'the title after Play again');
  assert.deepEqual(log.errors, []);
  assert.deepEqual(log.console, []);
  const origin = session.server.url;
  assert.deepEqual(log.requests.filter(url => !url.startsWith(origin) && !url.startsWith('data:')), []);
  await page.close();
});

test('the session\'s recording downloads from the link and plays again on the page, keys inert', async () => {
  const {page, log} = await openPage(session);
  assert.ok(await waitForPicture(page, menus.title));
  await page.keyboard.press('o');
  assert.ok(await waitForPicture(page, menus.options));
  await sleep(1500);  // long enough for the replay's look at it
  await page.keyboard.press('Escape');
  assert.ok(await waitForPicture(page, menus.title));
  await sleep(1500);  // a second's mark after the title, where the recording will end
  const recording = await page.evaluate(async () => {
    const link = document.getElementById('download-recording');
    link.addEventListener('click', event => event.preventDefault(), {once: true});
    link.click();
    return (await fetch(link.href)).text();
  });
  assert.match(recording, /^# ZoltBikes \S+ recording/);
  assert.match(recording, /^at \d+\.\d{6} o$/m);
  assert.match(recording, /^at \d+\.\d{6} Esc$/m);

  await page.evaluate(text => sessionStorage.setItem('zoltReplay', text), recording);
  await page.goto(new URL('?replay', page.url()).href);
  assert.equal(await page.evaluate(() => document.getElementById('replay-note').hidden), false);
  assert.ok(await waitForPicture(page, menus.options), 'the recorded options screen');
  await page.keyboard.press('i');  // nothing in a replay
  assert.ok(await waitForPicture(page, menus.title), 'the title again, as recorded');
  await page.waitForFunction(() => document.getElementById('ended').textContent.includes('The recording has ended.'));
  // Its links play, or watch it again; neither is the other.
  const links = await page.$$eval('#ended a', all => all.map(link => [link.textContent, new URL(link.href).search]));
  assert.deepEqual(links, [['Play', ''], ['Watch it again', '?replay']]);
  assert.deepEqual(log.errors, []);
  await page.close();
});

test('a held key repeats as the PC\'s did: holding - on the options screen brings the speed down to 1', async () => {
  const slowest = runNative('untilkey\nkey o\nuntilkey\nkey - - - - - -\nuntilkey\nshot slowest\n').shots.slowest;
  const {page, log} = await openPage(session);
  assert.ok(await waitForPicture(page, menus.title));
  await page.keyboard.press('o');
  assert.ok(await waitForPicture(page, menus.options));
  // One press and the repeats that follow it after half a second.
  await page.keyboard.down('-');
  assert.ok(await waitForPicture(page, slowest), 'the speed did not reach 1');
  await page.keyboard.up('-');
  assert.deepEqual(log.errors, []);
  await page.close();
});

test('sound: the first key starts it, in buffers laid end to end at the window host\'s level', async () => {
  const {page, log} = await openPage(session, '', () => {
    window.zoltBuffers = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (when) {
      const samples = this.buffer.getChannelData(0);
      window.zoltBuffers.push({when, length: samples.length, rate: this.buffer.sampleRate,
                               peak: samples.reduce((peak, sample) => Math.max(peak, Math.abs(sample)), 0)});
      return start.call(this, when);
    };
  });
  assert.ok(await waitForPicture(page, menus.title));
  assert.equal(await page.evaluate(() => window.zoltBuffers.length), 0, 'sound before a gesture');
  const virtualMs = () => page.evaluate(() => Module.zoltHost.stats.virtualMs);
  const enteredAt = await virtualMs();
  await page.keyboard.press('Enter');
  // The countdown's beeps: three at 256 Hz and one at 512 Hz within 1.3 s of the program's time.
  assert.ok(await waitUntil(async () => await virtualMs() > enteredAt + 1500, 10000), 'the countdown never ended');
  const buffers = await page.evaluate(() => window.zoltBuffers);
  assert.ok(buffers.length > 20, `${buffers.length} buffers`);
  for (const [i, buffer] of buffers.entries()) {
    assert.equal(buffer.rate, 48000);
    if (i > 0) {
      const previous = buffers[i - 1];
      assert.ok(buffer.when >= previous.when + previous.length / previous.rate - 1e-6, `buffer ${i} overlaps`);
    }
  }
  const peak = Math.max(...buffers.map(buffer => buffer.peak));
  assert.ok(peak > 0.05 && peak <= 0.26, `peak ${peak}: the tones peak at -12 dBFS`);
  assert.deepEqual(log.errors, []);
  await page.close();
});

describe('without sound the game plays on, saying so in one console line at most', () => {
  const cases = [
    {name: 'no audio at all', beforeLoad: () => {
      delete window.AudioContext;
    }},
    {name: 'audio that never starts', beforeLoad: () => {
      window.AudioContext = class extends window.AudioContext {
        constructor(options) {
          super(options);
          this.suspend();
        }
        resume() {
          return Promise.resolve();
        }
      };
    }},
  ];
  for (const {name, beforeLoad} of cases) {
    test(name, async () => {
      const {page, log} = await openPage(session, '', beforeLoad);
      assert.ok(await waitForPicture(page, menus.title));
      await page.keyboard.press('Enter');
      // The match runs: its countdown and first steps pass on the program's clock.
      const startedAt = await page.evaluate(() => Module.zoltHost.stats.virtualMs);
      assert.ok(await waitUntil(async () => await page.evaluate(() => Module.zoltHost.stats.virtualMs) > startedAt + 3000,
                                20000));
      assert.deepEqual(log.errors, []);
      assert.ok(log.console.length <= 1, log.console.join('\n'));
      await page.close();
    });
  }
});

// Plays a match by the keyboard with no steering, a key after each round,
// and back to the title; gives the winner as the live region said it.
async function playMatchUnsteered(page) {
  const screen = () => page.evaluate(() => document.body.dataset.screen);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.screen === 'match');
  for (;;) {
    await page.waitForFunction(() => ['roundend', 'gameover'].includes(document.body.dataset.screen), {timeout: 60000});
    if (await screen() === 'gameover') break;
    // A key typed while the round's end is drawn is flushed: again until it counts.
    while (await screen() === 'roundend') {
      await page.keyboard.press('Space');
      await sleep(500);
    }
  }
  await page.waitForFunction(() => /won|lose/.test(document.getElementById('screen-said').textContent));
  const said = await page.$eval('#screen-said', element => element.textContent);
  while (await screen() === 'gameover') {
    await page.keyboard.press('Space');
    await sleep(500);
  }
  return said.match(/Player \d won|You both lose/)[0];
}

test('a change of riders counts from the next match, without a reload: the games won stay', async () => {
  const won = runNative(readScript('tests/flows/scripts/player2_wins.txt')).shots.title_after;
  const {page, log} = await openPage(session);
  assert.ok(await waitForPicture(page, menus.title));
  await page.evaluate(() => {
    window.sameDocument = true;
  });
  await page.select('#computer-riders select[name="2"]', '5');
  assert.deepEqual(new URL(page.url()).searchParams.getAll('computer'), ['2:5']);
  assert.equal(await playMatchUnsteered(page), 'Player 2 won');
  assert.ok(await waitForPicture(page, won), 'the title with player 2\'s game');
  // Leaving the game and playing again keeps it.
  await page.keyboard.press('q');
  await page.keyboard.press('q');
  await page.click('#ended button');
  assert.ok(await waitForPicture(page, won), 'the games won, kept by Play again');
  await page.select('#computer-riders select[name="2"]', '0');
  await page.select('#computer-riders select[name="1"]', '5');
  assert.deepEqual(new URL(page.url()).searchParams.getAll('computer'), ['1:5']);
  await page.keyboard.press('o');
  await page.waitForFunction(() => document.body.dataset.screen === 'options');
  await page.keyboard.press('Escape');
  assert.ok(await waitForPicture(page, won), 'the games won, kept');
  assert.equal(await playMatchUnsteered(page), 'Player 1 won');
  assert.equal(await page.evaluate(() => window.sameDocument), true, 'the page was loaded again');
  // The recording ends where the riders changed: its replay stops there.
  const recording = await page.evaluate(() => Module.FS.readFile('/recording.txt', {encoding: 'utf8'}));
  assert.doesNotMatch(recording, /^at \S+ o$/m);
  // A bad address says what is wrong and plays on with what it can.
  for (const [address, why, riders] of [
    ['?computer=2:99', /level is 1 to \d+, not '99'\. The computer rides player 2 at its usual level/, ['0', '3']],
    ['?computer=9', /player is 1 or 2, not '9'\. People ride both bikes/, ['0', '0']]]) {
    await page.goto(new URL(address, page.url()).href);
    assert.ok(await waitForPicture(page, menus.title), address);
    assert.match(await page.$eval('#notice', element => element.textContent), why);
    assert.deepEqual(await page.$$eval('#computer-riders select', all => all.map(select => select.value)), riders);
  }
  assert.deepEqual(log.errors, []);
  await page.close();
});

test('a recording the page cannot play is refused in the player\'s words, and Play does not try it again', async () => {
  const {page} = await openPage(session);
  await page.evaluate(text => sessionStorage.setItem('zoltReplay', text), 'not a recording\n');
  await page.goto(new URL('?replay', page.url()).href);
  await page.waitForFunction(() => document.getElementById('ended').textContent.includes('cannot be played'));
  const shown = await page.evaluate(() => document.getElementById('text-screen').innerText);
  assert.match(shown, /replay\.txt: /);
  assert.doesNotMatch(shown, /usage|exit code|--/);
  assert.deepEqual(await page.$$eval('#ended a', all => all.map(link => new URL(link.href).search)), ['', '?replay']);
  await page.close();
});

test('damaged run-time files: the library\'s message and exit code 1 on the page', async () => {
  const {page, log} = await openPage(session, '?test');
  await page.waitForFunction(() => window.zoltTest && window.zoltTest.ready);
  await page.evaluate(() => {
    const driver = Module.FS.readFile('/bgi/EGAVGA.BGI');
    driver[driver.length - 1] ^= 0xFF;
    Module.FS.writeFile('/bgi/EGAVGA.BGI', driver);
    window.zoltTest.startPlaying();
  });
  await page.waitForFunction(() => window.zoltTest.exitCode !== null);
  const shown = await page.evaluate(() => document.getElementById('text-screen').innerText);
  assert.match(shown, /^BGI Error: Graphics not initialized \(use InitGraph\)$/m);
  assert.match(shown, /The game has stopped/);
  assert.deepEqual(log.errors, []);
  await page.close();
});

test('a hidden tab holds the match, which goes on at its pace when the tab is seen again', async () => {
  const {page} = await openPage(session, '', () => {
    window.zoltHidden = false;
    Object.defineProperty(document, 'hidden', {get: () => window.zoltHidden});
  });
  const clock = () => page.evaluate(() => Module.zoltHost.stats.virtualMs);
  const setHidden = hidden => page.evaluate(on => {
    window.zoltHidden = on;
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  assert.ok(await waitForPicture(page, menus.title));
  await page.keyboard.press('Enter');
  await sleep(1500);
  await setHidden(true);
  await sleep(200);
  const hiddenAt = await clock();
  await sleep(2000);
  assert.ok(await clock() - hiddenAt < 100, 'the program went on while hidden');
  await setHidden(false);
  const shownAt = await clock();
  const realShownAt = Date.now();
  await sleep(1000);
  const virtualSpan = await clock() - shownAt;
  const realSpan = Date.now() - realShownAt;
  assert.ok(virtualSpan < realSpan + 500, `${virtualSpan} ms of play in ${realSpan} ms: it raced ahead`);
  assert.ok(virtualSpan > 0, 'the program did not go on');
  await page.close();
});

// Play against a friend brought the network session in: about 30 KiB of it.
// Its touch, pad, keys and offline parts took it past 180 KiB, and the
// narration, the icons an installed page needs and coming back to a match
// past 200, the top computer level's search past 210, the desktop's and the
// returning page's words past 215; a server's brotli sends less
// (offline.test.mjs counts it).
test('the download stays under 230 KiB gzipped', () => {
  const {bytes, files} = downloadGzipped();
  assert.ok(bytes < 230 * 1024, `${(bytes / 1024).toFixed(1)} KiB gzipped (${files.join(', ')})`);
});
