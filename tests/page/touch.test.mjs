// The page by touch alone, on an emulated phone and tablet: whole matches
// from the title to the game over and back, equal to the native runner's
// pictures for the same keystrokes; two players touching their own keys at
// once; the computer one tap away; the layout filling the screen.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';
import {assertSameAsNative, openPage, phone, phoneAcross, readScript, runInPage, runNative, sleep, start, tablet,
        typeScriptKeys, waitForPicture} from './browser.mjs';

let session;
before(async () => {
  session = await start();
});
after(async () => {
  await session.stop();
});

// The touch control that types a script's key.
const controls = {
  Enter: '#menu-pad [data-code="Enter"]',
  Space: '#menu-pad [data-code="Space"]',
  Escape: '#menu-pad [data-code="Escape"]',
  o: '#menu-pad [data-code="KeyO"]',
  i: '#menu-pad [data-code="KeyI"]',
  a: '.zone[data-player="1"][data-side="left"]',
  d: '.zone[data-player="1"][data-side="right"]',
  ArrowLeft: '.zone[data-player="2"][data-side="left"]',
  ArrowRight: '.zone[data-player="2"][data-side="right"]',
};

// Where a finger goes to press a control: its middle, which must be on the screen.
async function fingerOn(page, key) {
  const box = await (await page.$(controls[key])).boundingBox();
  assert.ok(box, `the control for ${key} is not shown`);
  const viewport = page.viewport();
  const point = {x: box.x + box.width / 2, y: box.y + box.height / 2};
  assert.ok(point.x < viewport.width && point.y < viewport.height, `the control for ${key} is off the screen`);
  return point;
}

// Presses one command's keys by touch, all fingers down at once, then up.
async function touchKeys(page, keys) {
  const points = [];
  for (const [id, key] of keys.entries()) points.push({...await fingerOn(page, key), id});
  const cdp = await page.createCDPSession();
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: points});
  await sleep(30);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await cdp.detach();
}

// A whole match, then back to the title (the native runner stops there).
const toTheTitle = relative => readScript(relative).replace(/^key q\n(untilkey\n)?$/m, '');

describe('whole matches by touch alone give the native runner\'s pictures and trace', () => {
  const player1Steers = toTheTitle('tests/flows/scripts/player2_wins.txt');
  const player2Steers = toTheTitle('tests/flows/scripts/player1_wins.txt').replaceAll('key 6', 'key Right');
  const cases = [
    {name: 'a phone, upright', viewport: phone, script: player1Steers},
    {name: 'a phone, across', viewport: phoneAcross, script: player1Steers},
    {name: 'a tablet, player 2 on the right half', viewport: tablet, script: player2Steers},
    {name: 'a tablet, both players at once', viewport: tablet,
     script: 'untilkey\nkey Enter\nwait 1000\nkey a Right\nwait 1500\nshot both_turned\nkey d Left\nwait 1500\n' +
             'shot both_turned_back\n'},
  ];
  for (const {name, viewport, script} of cases) {
    test(name, async () => {
      const {page, log} = await openPage(session, '?test', null, viewport);
      const trace = await runInPage(page, script, true, touchKeys);
      await assertSameAsNative(page, trace, runNative(script));
      // The screen and the controls fit: nothing scrolled, the play area whole.
      const play = await page.$eval('#play', element => element.getBoundingClientRect().toJSON());
      assert.ok(play.bottom <= viewport.height + 0.5 && play.right <= viewport.width + 0.5, JSON.stringify(play));
      assert.equal(await page.evaluate(() => window.scrollY), 0);
      assert.deepEqual(log.errors, []);
      await page.close();
    });
  }
});

test('against the computer is one tap away on a phone: the next match has it', async () => {
  const script = toTheTitle('tests/flows/scripts/against_computer.txt');
  const {page, log} = await openPage(session, '?test', null, phone);
  await page.waitForFunction(() => window.zoltTest && window.zoltTest.ready);
  await page.evaluate(text => window.zoltTest.start(text, true), script.replace(/^computer .*\n/m, ''));
  await page.waitForFunction(() => window.zoltTest.keysWanted > 0);
  await page.tap('#touch-computer');
  assert.equal(await page.$eval('#touch-computer', button => button.getAttribute('aria-pressed')), 'true');
  assert.deepEqual(new URL(page.url()).searchParams.getAll('computer'), ['2:3']);
  await typeScriptKeys(page, script, touchKeys);
  await page.waitForFunction(() => window.zoltTest.exitCode !== null, {timeout: 120000});
  const native = runNative(script);
  await assertSameAsNative(page, await page.evaluate(() => window.zoltTest.trace), native);
  assert.deepEqual(log.errors, []);
  await page.close();
});

test('a held touch repeats as a held key does: holding Speed - brings the speed down to 1', async () => {
  const slowest = runNative('untilkey\nkey o\nuntilkey\nkey - - - - - -\nuntilkey\nshot slowest\n').shots.slowest;
  const {page, log} = await openPage(session, '', null, phone);
  await page.waitForFunction(() => document.body.dataset.screen === 'title');
  await touchKeys(page, ['o']);
  await page.waitForFunction(() => document.body.dataset.screen === 'options');
  const point = await page.$eval('#menu-pad [data-code="Minus"]', button => {
    const box = button.getBoundingClientRect();
    return {x: box.x + box.width / 2, y: box.y + box.height / 2, id: 0};
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
  assert.ok(await waitForPicture(page, slowest), 'the speed did not reach 1');
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  assert.deepEqual(log.errors, []);
  await page.close();
});

test('a desktop with a mouse shows no touch controls unless asked', async () => {
  const {page} = await openPage(session);
  await page.waitForFunction(() => document.body.dataset.screen === 'title');
  assert.equal(await page.$eval('#touch', element => element.hidden), true);
  await page.click('#touch-toggle');
  assert.equal(await page.$eval('#touch', element => element.hidden), false);
  assert.ok(await page.$eval('#menu-pad [data-code="Enter"]', button => button.getBoundingClientRect().width > 0));
  await page.close();
});
