// The lobby when its parts fail: a lobby process dies while its room waits
// (its joiners on another process are told), Redis stops or hangs (create
// and join refused at once as unavailable, and served again once it is
// back, with nothing restarted).
import assert from 'node:assert/strict';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join as joinPath} from 'node:path';
import {after, before, test} from 'node:test';
import {Client, create, join, lobbyForTest, pairInRoom, sleep} from './clients.mjs';
import {lobbyProcess, startRedis} from './services.mjs';

let page;
before(() => {
  page = mkdtempSync(joinPath(tmpdir(), 'zolt-lobby-page-'));
});
after(() => rmSync(page, {recursive: true, force: true}));

const socketUrl = url => `${url.replace('http:', 'ws:')}lobby`;

test('a lobby process killed while its room waits: the joiner on another process is told within 10 s, later ones at once', async () => {
  const redis = await startRedis();
  const lobbies = [await lobbyProcess([page, '--redis', redis.url]), await lobbyProcess([page, '--redis', redis.url])];
  try {
    const maker = await Client.open(socketUrl(lobbies[0].url));
    maker.send(create);
    const {room} = await maker.next('created');
    const joiner = await Client.open(socketUrl(lobbies[1].url));
    joiner.send(join(room));
    await joiner.next('joined');
    await maker.next('peer-joined');
    lobbies[0].child.kill('SIGKILL');
    const killedAt = Date.now();
    assert.deepEqual(await joiner.next(null, 10000), {type: 'peer-left'});
    const toldMs = Date.now() - killedAt;
    const late = await Client.open(socketUrl(lobbies[1].url));
    late.send(join(room));
    assert.deepEqual(await late.next(), {type: 'refused', reason: 'unknown-room'});
    console.log(`the joiner heard its peer's lobby was gone ${toldMs} ms after it was killed`);
    await Promise.all([joiner.close(), late.close()]);
  } finally {
    await Promise.all(lobbies.map(lobby => lobby.stop()));
    await redis.stop();
  }
});

test('Redis stopped or hung: create and join refused as unavailable within 5 s; a pair meets again once it is back', async () => {
  let redis = await startRedis();
  const lobby = await lobbyForTest({redis: redis.url});
  try {
    const {one, room} = await pairInRoom(lobby.socketUrl);
    const outages = [
      ['stopped', async () => redis.stop(), async () => {
        redis = await redis.restart();
      }],
      ['hung', async () => redis.pause(), async () => redis.resume()],
    ];
    for (const [how, fail, recover] of outages) {
      await fail();
      const client = await Client.open(lobby.socketUrl);
      for (const message of [create, join(room)]) {
        const began = Date.now();
        client.send(message);
        assert.deepEqual(await client.next(null, 5000), {type: 'refused', reason: 'unavailable'}, how);
        assert.ok(Date.now() - began < 5000, `${how}: refused in ${Date.now() - began} ms`);
      }
      await recover();
      // Reached again by itself: a new pair meets, within a few tries.
      let met = null;
      for (let tries = 0; !met && tries < 20; tries++) {
        met = await pairInRoom(lobby.socketUrl).catch(() => null);
        if (!met) await sleep(500);
      }
      assert.ok(met, `${how}: no pair met once Redis was back`);
      met.one.send({type: 'ready'});
      assert.deepEqual(await met.two.next(), {type: 'ready'});
      await Promise.all([client.close(), met.one.close(), met.two.close()]);
    }
    await one.close();
  } finally {
    await lobby.stop();
    await redis.stop();
  }
});
