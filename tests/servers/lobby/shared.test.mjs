// Two lobbies sharing their rooms through one redis-server of the test's
// own: players on different lobbies meet, speak and leave; two joins of one
// room at once on two lobbies give it one player 2.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {Client, comeBack, create, join, lobbyForTest, startRedis} from './clients.mjs';

let redis;
let lobbies;
before(async () => {
  redis = await startRedis();
  lobbies = [await lobbyForTest({redis: redis.url}), await lobbyForTest({redis: redis.url})];
});
after(async () => {
  await Promise.all(lobbies.map(lobby => lobby.stop()));
  await redis.stop();
});

test('a room made on one lobby is joined on the other; signaling, a page\'s return to its seat and the leave cross between them', async () => {
  const one = await Client.open(lobbies[0].socketUrl);
  one.send(create);
  const {room} = await one.next('created');
  const two = await Client.open(lobbies[1].socketUrl);
  two.send(join(room));
  const {seat} = await two.next('joined');
  assert.deepEqual(await one.next(), {type: 'peer-joined', peerKind: 'browser'});
  one.send({type: 'offer', sdp: 'v=0'});
  assert.deepEqual(await two.next(), {type: 'offer', sdp: 'v=0'});
  two.send({type: 'answer', sdp: 'v=0'});
  assert.deepEqual(await one.next(), {type: 'answer', sdp: 'v=0'});
  // Player 2's page reloaded, back on the other process by its seat.
  await two.close();
  assert.deepEqual(await one.next(), {type: 'peer-away'});
  const back = await Client.open(lobbies[0].socketUrl);
  back.send(comeBack(room, seat));
  assert.equal((await back.next('returned')).player, 2);
  assert.deepEqual(await one.next(), {type: 'peer-returned'});
  one.send({type: 'offer', sdp: 'v=1'});
  assert.deepEqual(await back.next(), {type: 'offer', sdp: 'v=1'});
  back.send({type: 'leave'});
  assert.deepEqual(await one.next(), {type: 'peer-left'});
  await back.close();
  const late = await Client.open(lobbies[0].socketUrl);
  late.send(join(room));
  assert.deepEqual(await late.next(), {type: 'refused', reason: 'unknown-room'});
  await Promise.all([one.close(), late.close()]);
});

test('two joins of one room at once, one on each lobby: one joins, the other finds it full', async () => {
  for (let round = 0; round < 20; round++) {
    const one = await Client.open(lobbies[round % 2].socketUrl, {localAddress: `127.0.3.${round}`});
    one.send(create);
    const {room} = await one.next('created');
    const rivals = await Promise.all(lobbies.map(lobby => Client.open(lobby.socketUrl, {localAddress: `127.0.4.${round}`})));
    for (const rival of rivals) rival.send(join(room));
    const answers = await Promise.all(rivals.map(rival => rival.next()));
    assert.deepEqual(answers.map(answer => answer.type === 'joined' ? 'joined' : answer.reason).sort(), ['full', 'joined']);
    await Promise.all([one, ...rivals].map(client => client.close()));
  }
});
