// Two pages, each in a browser of its own, through a lobby on 127.0.0.1:
// matches that survive what people do meanwhile. A tab hidden while the
// friend joins, or in the middle of the match: the other page waits, says
// why, and the match goes on to its end as the runner replays it.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {sleep, waitUntil} from './browser.mjs';
import {hideTab, lobbyServing, matchWords, meet, openAt, playWholeMatch, twoBrowsers} from './friend_support.mjs';

let lobby;
let browsers;
before(async () => {
  lobby = await lobbyServing();
  browsers = await twoBrowsers();
});
after(async () => {
  await browsers.close();
  await lobby.stop();
});

const saysInTheBackground = page => waitUntil(async () => (await matchWords(page)).includes('in the background'), 20000);

test('the maker hides its tab for 30 s right after making the room; the friend joins, waits, told why; then a whole match', async () => {
  const [makerBrowser, friendBrowser] = browsers.browsers;
  const one = await openAt(makerBrowser, lobby.url, '?test&friend=create');
  await one.page.waitForFunction(() => window.zoltFriend.state.room !== null, {timeout: 10000});
  const room = await one.page.evaluate(() => window.zoltFriend.state.room);
  const hiddenAt = Date.now();
  const comeBack = await hideTab(one.page);
  const two = await openAt(friendBrowser, lobby.url, `?test#room=${room}`);
  for (const side of [one, two]) {
    await side.page.waitForFunction(() => window.zoltFriend.state.channelOpen, {timeout: 20000, polling: 100});
  }
  let waited;
  await playWholeMatch(one, two, async () => {
    assert.ok(await saysInTheBackground(two.page), `the friend's page says: ${await matchWords(two.page)}`);
    await sleep(30000 - (Date.now() - hiddenAt));
    waited = await matchWords(two.page);
    await comeBack();
  });
  assert.match(waited, /in the background/);
  await Promise.all([one.page.close(), two.page.close()]);
});

test('mid-match the friend\'s tab is hidden for 20 s: the maker\'s page says why it waits; the match goes on to its end', async () => {
  const {one, two} = await meet(browsers.browsers, [lobby.url, lobby.url], 'test');
  await playWholeMatch(one, two, async () => {
    // Round 1 runs: the friend has steered once.
    await two.page.waitForFunction(() => window.zoltTest.keysWanted >= 2, {timeout: 30000, polling: 100});
    await sleep(300);
    const comeBack = await hideTab(two.page);
    assert.ok(await saysInTheBackground(one.page), `the maker's page says: ${await matchWords(one.page)}`);
    await sleep(20000);
    await comeBack();
  });
  await Promise.all([one.page.close(), two.page.close()]);
});
