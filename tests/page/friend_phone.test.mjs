// Play a friend as new users meet it: the friend on a phone steers its own
// player by touch, with its line in the first screenful; "Create a room"
// works on the first press, by mouse and by finger; a pasted link or a
// spaced code joins; a refusal leaves the page playing at once.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {openPage, phone, sleep, waitForPicture} from './browser.mjs';
import {aLobbyAndTwoBrowsers, openAt} from './friend_support.mjs';

let lobby;
let browsers;
let title;
aLobbyAndTwoBrowsers((made, opened, titlePicture) => {
  lobby = made;
  browsers = opened;
  title = titlePicture;
});

const room = page => page.waitForFunction(() => window.zoltFriend.state.room, {timeout: 10000})
    .then(() => page.evaluate(() => window.zoltFriend.state.room));
// A finger or the mouse held down for a person's tenth of a second.
async function pressLikeAPerson(page, selector, by) {
  const element = await page.$(selector);
  await element.scrollIntoView();
  const box = await element.boundingBox();
  const at = {x: box.x + box.width / 2, y: box.y + box.height / 2};
  if (by === 'mouse') {
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    await sleep(120);
    await page.mouse.up();
    return;
  }
  const cdp = await page.createCDPSession();
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{...at, id: 0}]});
  await sleep(120);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await cdp.detach();
}
const inFirstScreenful = (page, selector) => page.$eval(selector, element => {
  const box = element.getBoundingClientRect();
  return !element.hidden && box.height > 0 && box.top >= 0 && box.bottom <= innerHeight;
});

test('the friend on a phone joins as player 2 and steers by touch: its line in sight, its recording holds its turns',
     async () => {
  const maker = await openAt(browsers.browsers[0], lobby.url, '?friend=create');
  const code = await room(maker.page);
  const friend = await openPage({browser: browsers.browsers[1], server: {url: lobby.url}}, `#room=${code}`, null, phone);
  await friend.page.waitForFunction(() => window.zoltFriend.state.channelOpen, {timeout: 20000});
  assert.ok(await waitForPicture(friend.page, title), 'the title on the friend\'s phone');
  assert.ok(await inFirstScreenful(friend.page, '#room-line'));
  assert.match(await friend.page.$eval('#room-line', line => line.textContent), /you are player 2 \(the yellow buttons\)/);
  for (const [selector, shown] of [['#zones-2', true], ['#zones-1', false], ['#touch-computer', false]]) {
    assert.equal(await friend.page.$eval(selector, element => element.checkVisibility()), shown, selector);
  }
  await maker.page.keyboard.press('Enter');
  await friend.page.waitForFunction(() => document.body.dataset.screen === 'match', {timeout: 10000});
  await sleep(1500);  // the countdown
  await pressLikeAPerson(friend.page, '.zone[data-player="2"][data-side="right"]', 'touch');
  await sleep(500);
  const recording = await friend.page.evaluate(() => Module.FS.readFile('/recording.txt', {encoding: 'utf8'}));
  assert.match(recording, /^at \S+ Right$/m);
  assert.deepEqual(friend.log.errors, []);
  await Promise.all([maker.page.close(), friend.page.close()]);
});

test('"Create a room" and, after a reload, "Copy link" work on the first press, by mouse and by finger', async () => {
  await browsers.browsers[0].defaultBrowserContext().overridePermissions(lobby.url, ['clipboard-sanitized-write']);
  for (const [by, viewport] of [['mouse', undefined], ['touch', phone]]) {
    const {page, log} = await openPage({browser: browsers.browsers[0], server: {url: lobby.url}}, '', null, viewport);
    assert.ok(await waitForPicture(page, title));
    await pressLikeAPerson(page, '#friend-create', by);
    assert.match(await room(page), /^[0-9A-Z]{8}$/, by);
    await page.reload();
    await room(page);
    await pressLikeAPerson(page, '#friend-copy', by);
    await page.waitForFunction(() => /copied/.test(document.getElementById('friend-status').textContent),
                               {timeout: 5000});
    assert.deepEqual(log.errors, []);
    await page.close();
  }
});

test('Room code takes a pasted link or a spaced code; an unknown room leaves the page playing at once', async () => {
  const maker = await openAt(browsers.browsers[0], lobby.url, '?friend=create');
  const code = await room(maker.page);
  const joiner = await openAt(browsers.browsers[1], lobby.url, '');
  assert.ok(await waitForPicture(joiner.page, title));
  await joiner.page.type('#friend-code-input', ` ${lobby.url}#room=${code} `);
  await joiner.page.keyboard.press('Enter');
  await joiner.page.waitForFunction(() => window.zoltFriend.state.channelOpen, {timeout: 20000});
  await Promise.all([maker.page.close(), joiner.page.close()]);

  const lost = await openAt(browsers.browsers[1], lobby.url, '');
  assert.ok(await waitForPicture(lost.page, title));
  await lost.page.type('#friend-code-input', ' 2345 6789');
  await lost.page.keyboard.press('Enter');
  await lost.page.waitForFunction(() => /play here/.test(document.getElementById('friend-status').textContent),
                                  {timeout: 10000});
  assert.ok(await waitForPicture(lost.page, title), 'the title, playable at once');
  assert.equal(new URL(lost.page.url()).hash, '', 'the address still names the room');
  await lost.page.keyboard.press('Enter');
  await lost.page.waitForFunction(() => document.body.dataset.screen === 'match', {timeout: 10000});
  assert.deepEqual(lost.log.errors, []);
  await lost.page.close();
});
