// Two pages, each in a browser of its own, through a lobby on 127.0.0.1:
// matches that survive what people and networks do meanwhile. A tab hidden
// while the friend joins, or in the middle of the match; the relay between
// them stopped for 30 s: the other page waits, says why, and the match goes
// on to its end as the runner replays it.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {startTurn} from '../servers/lobby/services.mjs';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {launchBrowser, readScript, sleep, typeScriptKeys, waitUntil} from './browser.mjs';
import {aLobbyAndTwoBrowsers, assertOneMatch, finishInPage, hideTab, lobbyServing, matchWords, meet, openAt,
        playWholeMatch, webRtcFlags} from './friend_support.mjs';

let lobby;
let browsers;
aLobbyAndTwoBrowsers((made, opened) => {
  lobby = made;
  browsers = opened;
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

test('mid-match the relay between the two pages stops forwarding for 30 s: they find each other again and play on', async () => {
  const turn = await startTurn();
  const relayed = await lobbyServing(turn.lobbyOptions);
  try {
    const {one, two} = await meet(browsers.browsers, [relayed.url, relayed.url], 'test');
    let gap;
    await playWholeMatch(one, two, async () => {
      await two.page.waitForFunction(() => window.zoltTest.keysWanted >= 2, {timeout: 30000, polling: 100});
      turn.freeze();
      const cutAt = Date.now();
      assert.ok(await waitUntil(async () => (await matchWords(one.page)).startsWith('Waiting for your friend: 1:'), 20000),
                `the maker's page says: ${await matchWords(one.page)}`);
      await sleep(30000 - (Date.now() - cutAt));
      turn.thaw();
      const thawedAt = Date.now();
      await two.page.waitForFunction(() => window.zoltFriend.state.reconnected || !window.zoltFriend.connection ||
                                           window.zoltFriend.connection.connectionState === 'connected',
                                     {timeout: 60000, polling: 100});
      await one.page.waitForFunction(() => Module.zoltHost.stats.virtualMs > 0 && document.getElementById('friend-match')
                                               .textContent.indexOf('Waiting') !== 0, {timeout: 60000, polling: 100});
      gap = {cut: 30, backMs: Date.now() - thawedAt,
             reconnected: await two.page.evaluate(() => window.zoltFriend.state.reconnected || 0)};
    });
    console.log(`relay stopped 30 s: playing again ${gap.backMs} ms after it forwarded again ` +
                `(${gap.reconnected ? 'on a new connection' : 'on the same connection'})`);
    await Promise.all([one.page.close(), two.page.close()]);
  } finally {
    await relayed.stop();
    await turn.stop();
  }
});

// The friend's page starts its script's match, steers (its keys up to
// `lastKey`), and is lost there (`lose` gives it back, a fresh page on the
// same link); the new page comes back to its seat with the rest of the
// script, the match so far from the maker's page.
async function friendLostMidMatch(lose, lastKey = 'key Right', friendBrowser = browsers.browsers[1]) {
  const {one, two} = await meet([browsers.browsers[0], friendBrowser], [lobby.url, lobby.url], 'test');
  const script = player => readScript(`tests/e2e/net/player${player}.txt`);
  const start = async (page, player, text, more = []) => {
    await page.waitForFunction(() => window.zoltTest && window.zoltTest.ready, {polling: 100});
    await page.evaluate((body, args) => window.zoltTest.start(body, true, args), text,
                        ['--friend', String(player), '--record', '/recording.txt', ...more]);
  };
  await Promise.all([start(one.page, 1, script(1)), start(two.page, 2, script(2))]);
  const maker = finishInPage(one.page, 1, script(1));
  const lines = script(2).split('\n');
  const rest = lines.slice(lines.indexOf(lastKey) + 1).join('\n');
  await typeScriptKeys(two.page, lines.slice(0, lines.indexOf(lastKey) + 1).join('\n'));
  await sleep(500);
  const back = await lose(two);
  const lostAt = Date.now();
  assert.ok(await waitUntil(async () => (await matchWords(one.page)).startsWith('Waiting for your friend'), 20000),
            `the maker's page says: ${await matchWords(one.page)}`);
  await back.page.waitForFunction(() => window.zoltFriend.state.channelOpen && window.zoltFriend.state.returning,
                                  {timeout: 30000, polling: 100});
  // The maker's page stands where the match waits for the friend.
  const standing = await one.page.evaluate(() => Module.zoltHost.stats.virtualMs);
  await start(back.page, 2, rest, ['--resume']);
  const startedAt = Date.now();
  await back.page.waitForFunction(at => Module.zoltHost.stats.virtualMs >= at, {timeout: 60000, polling: 10}, standing);
  const playingMs = Date.now() - startedAt;
  const took = [...rest.matchAll(/^shot (\S+)$/gm)].map(([, name]) => name);
  const [made, came] = await Promise.all([maker, finishInPage(back.page, 2, rest)]);
  await assertOneMatch([made, {...came, took}]);
  await Promise.all([one.page.close(), back.page.close()]);
  return {gapMs: startedAt - lostAt, playingMs};
}

test('mid-match the friend\'s page is reloaded: it takes its seat back and the match so far, and plays on to the end', async () => {
  const {gapMs, playingMs} = await friendLostMidMatch(async two => {
    await two.page.reload();
    return two;
  });
  console.log(`reloaded: the new page's program started ${gapMs} ms after the reload, where the match stood ` +
              `${playingMs} ms later`);
});

test('mid-match the friend\'s browser is killed and the link opened in a new one: the match goes on to the end', async () => {
  // The friend's browser keeps its profile, as a person's does; it is
  // killed in round 2, a while after the friend joined (a browser writes
  // its storage out within seconds, not at once).
  const profile = mkdtempSync(join(tmpdir(), 'zolt-friend-profile-'));
  const profileFlag = `--user-data-dir=${profile}`;
  const first = await launchBrowser([...webRtcFlags, profileFlag]);
  let again = null;
  try {
    const {gapMs, playingMs} = await friendLostMidMatch(async two => {
      const url = two.page.url();
      first.process().kill('SIGKILL');
      await new Promise(done => first.process().once('exit', done));
      again = await launchBrowser([...webRtcFlags, profileFlag]);
      return openAt(again, url.replace(/\/\?.*$/, ''), url.slice(url.indexOf('?')));
    }, 'key 6', first);
    console.log(`browser killed: the new browser's program started ${gapMs} ms after the kill, where the match stood ` +
                `${playingMs} ms later`);
  } finally {
    if (again) await again.close();
    rmSync(profile, {recursive: true, force: true});
  }
});
