// Two pages, each in a browser of its own, play each other through a lobby
// on 127.0.0.1: a whole match directly and through a TURN relay alone; a
// page closed mid-match; a third page at a full room; two lobby processes
// sharing their rooms through Redis. Prints the figures docs/benchmarks.md
// gives (Play a friend).
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {startRedis, startTurn} from '../servers/lobby/services.mjs';
import {differingPixels, sleep, waitForPicture, waitUntil} from './browser.mjs';
import {aLobbyAndTwoBrowsers, lobbyProcess, lobbyServing, meet, openAt, playWholeMatch} from './friend_support.mjs';

let lobby;
let browsers;
let title;
aLobbyAndTwoBrowsers((made, opened, titlePicture) => {
  lobby = made;
  browsers = opened;
  title = titlePicture;
});

test('a whole match between two pages, each typing its own player\'s keys, as the runner replays it', async () => {
  const {one, two, connectMs} = await meet(browsers.browsers, [lobby.url, lobby.url], 'test');
  const figures = await playWholeMatch(one, two);
  console.log(`direct: both channels open ${connectMs} ms after the link was opened; ` +
              figures.map(figure => figure.text).join('; '));
  for (const {types} of figures) assert.ok(types.length && types.every(type => type === 'host'), types.join());
  await Promise.all([one.page.close(), two.page.close()]);
});

test('the same match through a TURN relay alone (coturn as deployed, the room\'s own credentials, ICE policy relay)', async () => {
  const turn = await startTurn();
  const relayed = await lobbyServing(turn.lobbyOptions);
  try {
    const {one, two, connectMs} = await meet(browsers.browsers, [relayed.url, relayed.url], 'test');
    const figures = await playWholeMatch(one, two);
    for (const {types} of figures) assert.ok(types.length && types.every(type => type === 'relay'), types.join());
    await Promise.all([one.page.close(), two.page.close()]);
    // The relay's sessions report what they carried as they close.
    assert.ok(await waitUntil(() => turn.relayed().sessions >= 2, 15000), turn.output.text.slice(-3000));
    const {bytes} = turn.relayed();
    console.log(`relayed: both channels open ${connectMs} ms after the link was opened; ${bytes} bytes in and out ` +
                `of the relay for the ${figures.seconds.toFixed(1)} s match (${Math.round(bytes / figures.seconds)} ` +
                `bytes/s); ${figures.map(figure => figure.text).join('; ')}`);
  } finally {
    await relayed.stop();
    await turn.stop();
  }
});

test('a live match: the link opened, the title on both, Enter starts it; one page closed, the other waits, counting down, until Esc', async () => {
  const {one, two, openedAt} = await meet(browsers.browsers, [lobby.url, lobby.url]);
  for (const side of [one, two]) assert.ok(await waitForPicture(side.page, title), 'the title on both pages');
  await one.page.keyboard.press('Enter');
  assert.ok(await waitUntil(async () => (await differingPixels(two.page, null, title)) !== 0, 5000), 'the match begins');
  console.log(`live: the match's countdown on the friend's page ${Date.now() - openedAt} ms after it opened the link`);

  // A third page at the full room is refused in words.
  const third = await openAt(browsers.browsers[0], lobby.url, `#room=${await one.page.evaluate(() => window.zoltFriend.state.room)}`);
  await third.page.waitForFunction(() => document.getElementById('friend-status').textContent.includes('two players'),
                                   {timeout: 5000});
  await third.page.close();

  // The friend's page closed: this one waits for it, counting down, until
  // its player stops waiting.
  await sleep(1500);
  await two.page.close();
  await one.page.waitForFunction(
      () => document.getElementById('friend-match').textContent.startsWith('Waiting for your friend: 1:5'),
      {timeout: 10000});
  await one.page.keyboard.press('Escape');
  await one.page.waitForFunction(
      () => document.getElementById('friend-status').textContent.startsWith('You stopped waiting for the other player.'),
      {timeout: 5000});
  assert.ok(await waitForPicture(one.page, title, 10000), 'back to the title');
  assert.deepEqual(one.log.errors, []);
  await one.page.close();
});

test('two lobby processes sharing one Redis: a page on each meets the other and plays', async () => {
  const redis = await startRedis();
  const lobbies = [await lobbyProcess(redis.url), await lobbyProcess(redis.url)];
  try {
    const {one, two} = await meet(browsers.browsers, lobbies.map(each => each.url), 'test');
    await playWholeMatch(one, two);
    await Promise.all([one.page.close(), two.page.close()]);
  } finally {
    await Promise.all(lobbies.map(each => each.stop()));
    await redis.stop();
  }
});
