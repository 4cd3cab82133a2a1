// The lobby against hostile clients: malformed and oversized frames,
// floods, guessed codes, a third party at a full room, foreign pages.
// Each is dropped and counted, and the lobby serves everyone else on.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {Client, create, join, lobbyForTest, pairInRoom} from './clients.mjs';
import {newCode} from '../../../servers/lobby/codes.mjs';

let lobby;
before(async () => {
  lobby = await lobbyForTest();
});
after(() => lobby.stop());

const counts = () => lobby.lobby.stats();

// The lobby still serves: a new room made and joined.
async function stillServes(localAddress) {
  const {one, two} = await pairInRoom(lobby.socketUrl, {localAddress}, {localAddress});
  await Promise.all([one.close(), two.close()]);
}

test('malformed frames are dropped and counted, the tenth closes the connection; nothing reaches the peer', async () => {
  const localAddress = '127.0.2.1';
  const {one, two} = await pairInRoom(lobby.socketUrl, {localAddress}, {localAddress});
  const before = counts().malformed;
  const frames = [
    'not json', '[]', 'null', '"offer"', '{"type":"offer"}', '{"type":"offer","sdp":""}',
    '{"type":"offer","sdp":"v=0","name":"<b>x</b>"}', '{"type":"candidate","candidate":5,"sdpMid":null,"sdpMLineIndex":0}',
    '{"type":"offer","sdp":"caf\u00e9"}',
  ];
  for (const frame of frames) one.send(frame);
  one.socket.send(Buffer.from([1, 2, 3]));  // binary: the tenth
  assert.equal(await one.closed, 1008);
  assert.equal(counts().malformed - before, 10);
  // Its peer heard of the leave, never of a message.
  assert.deepEqual(await two.next(), {type: 'peer-left'});
  assert.deepEqual(two.heard, []);
  await two.close();
  await stillServes(localAddress);
});

test('an oversized frame closes the connection at once (1009), counted', async () => {
  const client = await Client.open(lobby.socketUrl, {localAddress: '127.0.2.2'});
  const before = counts().oversized;
  client.send({type: 'offer', sdp: 'x'.repeat(17 * 1024)});
  assert.equal(await client.closed, 1009);
  assert.equal(counts().oversized - before, 1);
  // A long description within the frame but over its field's bound is merely malformed.
  const other = await Client.open(lobby.socketUrl, {localAddress: '127.0.2.2'});
  const malformed = counts().malformed;
  other.send({type: 'offer', sdp: 'x'.repeat(12001)});
  other.send(create);
  assert.equal((await other.next()).type, 'created');
  assert.equal(counts().malformed - malformed, 1);
  await other.close();
});

test('a flood: beyond the burst messages are dropped and counted, then the connection closes; others go on', async () => {
  const localAddress = '127.0.2.3';
  const {one, two} = await pairInRoom(lobby.socketUrl, {localAddress}, {localAddress});
  const before = counts().flooded;
  const began = Date.now();
  for (let i = 0; i < 1000; i++) one.send({type: 'ready'});
  assert.equal(await one.closed, 1008);
  const seconds = (Date.now() - began) / 1000;
  const flooded = counts().flooded - before;
  assert.ok(flooded >= 100 && flooded <= 1000, `${flooded} dropped`);
  await two.next('peer-left');
  // The burst, and the steady rate for as long as the flood lasted.
  const passed = two.heard.length;
  assert.ok(passed <= 60 + Math.ceil(20 * seconds), `${passed} messages of the flood passed on in ${seconds} s`);
  await two.close();
  await stillServes(localAddress);
});

test('guessed codes: ten tries, then one every five seconds; a guess is refused as an unknown room', async () => {
  const guesser = await Client.open(lobby.socketUrl, {localAddress: '127.0.2.4'});
  const reasons = [];
  for (let i = 0; i < 30; i++) {
    guesser.send(join(newCode()));
    reasons.push((await guesser.next()).reason);
  }
  assert.deepEqual(reasons, [...Array(10).fill('unknown-room'), ...Array(20).fill('too-fast')]);
  // Another address is not held back by this one.
  await stillServes('127.0.2.5');
  await guesser.close();
});

test('a third party can neither join a full room nor speak in it', async () => {
  const {one, two, room} = await pairInRoom(lobby.socketUrl, {localAddress: '127.0.2.6'}, {localAddress: '127.0.2.7'});
  const third = await Client.open(lobby.socketUrl, {localAddress: '127.0.2.8'});
  third.send(join(room));
  assert.deepEqual(await third.next(), {type: 'refused', reason: 'full'});
  // Signaling from outside a room goes nowhere.
  third.send({type: 'offer', sdp: 'v=0'});
  third.send({type: 'leave'});
  one.send({type: 'ready'});
  assert.deepEqual(await two.next(), {type: 'ready'});
  assert.deepEqual(two.heard, []);
  assert.deepEqual(one.heard, []);
  // A player cannot take another room's place either, nor make a second room.
  one.send(create);
  assert.deepEqual(await one.next(), {type: 'refused', reason: 'already-in-room'});
  await Promise.all([one.close(), two.close(), third.close()]);
});

test('limits per address: rooms waiting, connections at once; other versions refused, a desktop in a browser\'s room', async () => {
  const localAddress = '127.0.2.9';
  const clients = [];
  const reasons = [];
  for (let i = 0; i < 5; i++) {
    const client = await Client.open(lobby.socketUrl, {localAddress});
    clients.push(client);
    client.send(create);
    const answer = await client.next();
    reasons.push(answer.type === 'created' ? 'created' : answer.reason);
  }
  assert.deepEqual(reasons, ['created', 'created', 'created', 'created', 'too-many-rooms']);
  for (let i = 5; i < 16; i++) clients.push(await Client.open(lobby.socketUrl, {localAddress}));
  await assert.rejects(Client.open(lobby.socketUrl, {localAddress}), /HTTP 429/);

  const other = await Client.open(lobby.socketUrl, {localAddress: '127.0.2.10'});
  other.send({...create, version: 2});
  assert.deepEqual(await other.next(), {type: 'refused', reason: 'version'});
  const maker = await Client.open(lobby.socketUrl, {localAddress: '127.0.2.10'});
  maker.send(create);
  const {room} = await maker.next();
  other.send({...join(room), kind: 'desktop'});
  assert.equal((await other.next()).type, 'joined');
  await Promise.all([...clients, other, maker].map(client => client.close()));
});

test('pages of other sites, other paths: refused at the upgrade', async () => {
  const own = lobby.url.slice(0, -1);
  await assert.rejects(Client.open(lobby.socketUrl, {origin: 'http://elsewhere.example'}), /HTTP 403/);
  await assert.rejects(Client.open(lobby.socketUrl.replace('/lobby', '/other')), /HTTP 404/);
  const page = await Client.open(lobby.socketUrl, {origin: own});
  const program = await Client.open(lobby.socketUrl);
  await Promise.all([page.close(), program.close()]);
});
