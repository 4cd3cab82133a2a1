// Play a friend when the lobby's parts fail: its process killed mid-match
// (the match plays on to its end), or while a room waits (the page says
// so), and Redis down (the page says so at once, asks again, and the two
// pages meet once Redis is back).
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {startRedis} from '../servers/lobby/services.mjs';
import {lobbyProcess, meet, openAt, playWholeMatch, twoBrowsers} from './friend_support.mjs';

let browsers;
before(async () => {
  browsers = await twoBrowsers();
});
after(() => browsers.close());

const status = side => side.page.evaluate(() => document.getElementById('friend-status').textContent);
const statusSays = (side, words, timeout) => side.page.waitForFunction(
    text => document.getElementById('friend-status').textContent.includes(text), {timeout, polling: 100}, words);

test('the lobby\'s process killed as the match starts: the match plays to its end as the runner replays it', async () => {
  const lobby = await lobbyProcess(null);
  try {
    const {one, two} = await meet(browsers.browsers, [lobby.url, lobby.url], 'test');
    await playWholeMatch(one, two, () => lobby.child.kill('SIGKILL'));
    assert.notEqual(lobby.child.exitCode ?? lobby.child.signalCode, null, 'the lobby was killed');
    await Promise.all([one.page.close(), two.page.close()]);
  } finally {
    await lobby.stop();
  }
});

test('a room\'s lobby process killed while it waits: its page says so, the link finds no room on another', async () => {
  const redis = await startRedis();
  const lobbies = [await lobbyProcess(redis.url), await lobbyProcess(redis.url)];
  try {
    const one = await openAt(browsers.browsers[0], lobbies[0].url, '?friend=create');
    await one.page.waitForFunction(() => window.zoltFriend.state.room !== null, {timeout: 10000});
    const room = await one.page.evaluate(() => window.zoltFriend.state.room);
    lobbies[0].child.kill('SIGKILL');
    await statusSays(one, 'The lobby lost this room', 5000);
    // The link, opened on the other process at once: joined while the dead
    // process still holds its lease, or refused once it has lost it; in
    // words either way, within 10 s.
    const two = await openAt(browsers.browsers[1], lobbies[1].url, `#room=${room}`);
    const began = Date.now();
    await two.page.waitForFunction(() => /^(No room has that code|Your friend left the room)/.test(
        document.getElementById('friend-status').textContent), {timeout: 10000, polling: 100});
    console.log(`the friend's page read "${await status(two)}" ${Date.now() - began} ms after it opened the link`);
    await Promise.all([one.page.close(), two.page.close()]);
  } finally {
    await Promise.all(lobbies.map(lobby => lobby.stop()));
    await redis.stop();
  }
});

test('Redis down: the page says so within 5 s and asks again; once Redis is back the two pages meet', async () => {
  let redis = await startRedis();
  const lobby = await lobbyProcess(redis.url);
  try {
    await redis.stop();
    const one = await openAt(browsers.browsers[0], lobby.url, '?friend=create');
    await statusSays(one, 'cannot reach its rooms', 5000);
    redis = await redis.restart();
    await one.page.waitForFunction(() => window.zoltFriend.state.room !== null, {timeout: 15000});
    const room = await one.page.evaluate(() => window.zoltFriend.state.room);
    const two = await openAt(browsers.browsers[1], lobby.url, `#room=${room}`);
    for (const side of [one, two]) {
      await side.page.waitForFunction(() => window.zoltFriend.state.channelOpen, {timeout: 20000});
    }
    await Promise.all([one.page.close(), two.page.close()]);
  } finally {
    await lobby.stop();
    await redis.stop();
  }
});
