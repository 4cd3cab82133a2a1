// The page for players who hear it or see it dimly: axe-core finds no
// serious or critical fault on any screen, on a desktop and a phone; the
// live region says who crashed, the bikes left, the games won and each
// option's new value, and on a touch screen names buttons, not keys.
import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {after, before, test} from 'node:test';
import {desktop, openPage, phone, pressOnKeyboard, readScript, runInPage, start} from './browser.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
let session;
before(async () => {
  session = await start();
});
after(async () => {
  await session.stop();
});

// Presses a script's keys as pressOnKeyboard does, first noting what the
// live region says and (given `checked`), on each screen the first time,
// what axe-core finds.
function watching(said, checked = null) {
  return async (page, keys) => {
    const screen = await page.evaluate(() => document.body.dataset.screen);
    said.push(`${screen}: ${await page.$eval('#screen-said', region => region.textContent)}`);
    if (checked && !checked.has(screen)) {
      if (!await page.evaluate(() => Boolean(window.axe))) await page.addScriptTag({path: axePath});
      const faults = await page.evaluate(async () => (await window.axe.run(document, {resultTypes: ['violations']}))
          .violations.filter(fault => ['serious', 'critical'].includes(fault.impact))
          .map(fault => `${fault.id}: ${fault.nodes.map(node => node.target.join(' ')).join(', ')}`));
      checked.set(screen, faults);
    }
    await pressOnKeyboard(page, keys);
  };
}
// A script to its last title, without its quit.
const toTheTitle = relative => readScript(relative).replace(/^key q\nuntilkey\n$/m, '');
const visits = toTheTitle('tests/flows/scripts/menu_keys.txt') + toTheTitle('tests/flows/scripts/player2_wins.txt');

for (const [name, viewport] of [['a desktop', desktop], ['a phone', phone]]) {
  test(`axe-core on ${name}: no serious or critical fault on the title, options, instructions, a match, the game over`,
       async () => {
    const {page, log} = await openPage(session, '?test', null, viewport);
    const checked = new Map();
    const said = [];
    await runInPage(page, visits, true, watching(said, checked));
    assert.deepEqual([...checked.keys()].sort(), ['gameover', 'instructions', 'match', 'options', 'roundend', 'title']);
    for (const [screen, faults] of checked) assert.deepEqual(faults, [], screen);
    assert.deepEqual(log.errors, []);
    await page.close();
  });
}

test('the live region: crashes, bikes left and games won; each option\'s new value; buttons on a touch screen',
     async () => {
  const said = [];
  const {page} = await openPage(session, '?test');
  await runInPage(page, toTheTitle('tests/flows/scripts/player2_wins.txt') +
                  'key o\nuntilkey\nkey r\nuntilkey\nkey -\nuntilkey\nkey c\nuntilkey\nkey Esc\nuntilkey\n', true,
                  watching(said));
  await page.close();
  const heard = said.join('\n');
  for (const expected of [
    /^roundend: Player 1 crashed\. Bikes left: player 1 2, player 2 3\. Any key starts the next round\.$/m,
    /^roundend: Player 1 crashed\. Bikes left: player 1 0, player 2 3\./m,
    /^gameover: Game over: Player 2 won\. Games won: player 1 0, player 2 1\. Any key returns to the title\.$/m,
    /^title: Title screen\. Games won: player 1 0, player 2 1\. Enter starts a match/m,
    /^options: Options screen: speed 7, radar map off, flicker control on, solid walls on\. Games won: player 1 0, player 2 1\./m,
    /^options: Radar map on\.$/m,
    /^options: Speed 6\.$/m,
    /^options: Scores cleared\. Games won: player 1 0, player 2 0\.$/m,
  ]) assert.match(heard, expected);

  const touchSaid = [];
  const onPhone = (await openPage(session, '?test', null, phone)).page;
  await runInPage(onPhone, 'untilkey\nkey o\nuntilkey\nkey Esc\n', true, watching(touchSaid));
  assert.match(touchSaid.join('\n'), /^title: Title screen\. .*Start, or a tap on the picture, begins a match\.$/m);
  assert.doesNotMatch(touchSaid.join('\n'), /Enter|Esc/);
  await onPhone.close();
});
