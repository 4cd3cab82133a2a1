// The lobby's rooms as its clients meet them: a room made and joined, the
// signaling passed on as checked, a leaving player, expiry, and a thousand
// rooms at once.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {Client, create, join, lobbyForTest, pairInRoom, until} from './clients.mjs';
import {codeAlphabet} from '../../../servers/lobby/messages.mjs';

let lobby;
before(async () => {
  lobby = await lobbyForTest({ice: {iceServers: [{urls: 'stun:127.0.0.1:3478'}], iceTransportPolicy: 'all'}});
});
after(() => lobby.stop());

test('a room: its code, the join by code in any case and with a dash, signaling both ways, a leave', async () => {
  const one = await Client.open(lobby.socketUrl);
  one.send(create);
  const created = await one.next('created');
  assert.match(created.room, new RegExp(`^[${codeAlphabet}]{8}$`));
  assert.equal(created.player, 1);
  assert.deepEqual(created.ice, {iceServers: [{urls: 'stun:127.0.0.1:3478'}], iceTransportPolicy: 'all'});
  const two = await Client.open(lobby.socketUrl);
  two.send(join(`${created.room.slice(0, 4)}-${created.room.slice(4)}`.toLowerCase()));
  const joined = await two.next('joined');
  assert.deepEqual({...joined, ice: undefined},
                   {type: 'joined', room: created.room, player: 2, peerKind: 'browser', ice: undefined});
  assert.deepEqual(await one.next('peer-joined'), {type: 'peer-joined', peerKind: 'browser'});

  const signals = [
    {type: 'offer', sdp: 'v=0\r\no=- 1 2 IN IP4 127.0.0.1\r\n'},
    {type: 'candidate', candidate: 'candidate:1 1 udp 2122260223 127.0.0.1 50000 typ host', sdpMid: '0',
     sdpMLineIndex: 0},
    {type: 'candidate', candidate: '', sdpMid: null, sdpMLineIndex: null},
    {type: 'ready'},
  ];
  for (const signal of signals) one.send(signal);
  for (const signal of signals) assert.deepEqual(await two.next(), signal);
  two.send({type: 'answer', sdp: 'v=0\r\n'});
  assert.deepEqual(await one.next(), {type: 'answer', sdp: 'v=0\r\n'});

  two.send({type: 'leave'});
  assert.deepEqual(await one.next(), {type: 'peer-left'});
  // The room is gone, and its players may make or join another.
  const late = await Client.open(lobby.socketUrl);
  late.send(join(created.room));
  assert.deepEqual(await late.next(), {type: 'refused', reason: 'unknown-room'});
  one.send(create);
  assert.equal((await one.next()).type, 'created');
  await Promise.all([one.close(), two.close(), late.close()]);
});

test('a closed connection is a leave: the other player is told at once', async () => {
  const {one, two} = await pairInRoom(lobby.socketUrl);
  await one.close();
  assert.deepEqual(await two.next(), {type: 'peer-left'});
  await two.close();
});

test('a room waits for its second player only so long, then says so and is gone', async () => {
  const quick = await lobbyForTest({limits: {waitSeconds: 0.3}});
  const one = await Client.open(quick.socketUrl);
  one.send(create);
  const {room} = await one.next('created');
  assert.deepEqual(await one.next(), {type: 'expired'});
  assert.equal(await one.closed, 1000);
  const two = await Client.open(quick.socketUrl);
  two.send(join(room));
  assert.deepEqual(await two.next(), {type: 'refused', reason: 'unknown-room'});
  await two.close();
  await quick.stop();
});

test('a thousand rooms at once, from 250 addresses within the limits, each pair hearing only its own', async () => {
  const pairs = [];
  for (let address = 0; address < 250; address++) {
    const localAddress = `127.0.${1 + (address >> 8)}.${address & 255}`;
    const made = [];
    for (let i = 0; i < 4; i++) made.push(pairInRoom(lobby.socketUrl, {localAddress}, {localAddress}));
    pairs.push(...await Promise.all(made));
  }
  assert.equal(new Set(pairs.map(pair => pair.room)).size, 1000);
  pairs.forEach(({one}, index) => one.send({type: 'offer', sdp: `v=0 ${index}`}));
  for (const [index, {two}] of pairs.entries()) assert.deepEqual(await two.next(), {type: 'offer', sdp: `v=0 ${index}`});
  assert.equal(lobby.lobby.stats().roomsHere, 1000);
  await Promise.all(pairs.flatMap(({one, two}) => [one.close(), two.close()]));
  await until(() => lobby.lobby.stats().roomsHere === 0);
});
