// The lobby against hostile clients: malformed and oversized frames,
// floods, guessed codes, a third party at a full room, foreign pages and
// names, slow and idle clients.
// Each is dropped and counted, and the lobby serves everyone else on.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {connect} from 'node:net';
import {Client, create, join, lobbyForTest, pairInRoom, sleep} from './clients.mjs';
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

test('a DNS name pointed at the lobby: Host and Origin agree, but the name is not the lobby\'s', async () => {
  const named = await lobbyForTest({names: ['play.example.org']});
  try {
    const port = new URL(named.url).port;
    const as = (name, options = {}) => Client.open(named.socketUrl, {origin: `http://${name}:${port}`,
                                                                     headers: {Host: `${name}:${port}`}, ...options});
    await assert.rejects(as('rebound.example'), /HTTP 403/);
    const own = await as('play.example.org');
    const local = await as('localhost');
    await Promise.all([own.close(), local.close()]);
    assert.equal(named.lobby.stats().refused['upgrade-host'], 1);
  } finally {
    await named.stop();
  }
});

// Sockets to the lobby's port from `localAddress` that send half a request.
async function halfRequests(url, localAddress, count) {
  const {hostname, port} = new URL(url);
  return Promise.all(Array.from({length: count}, () => new Promise(done => {
    const socket = connect({host: hostname, port: Number(port), localAddress}, () => {
      socket.write('GET / HTTP/1.1\r\nHost: x\r\n');
      done(socket);
    });
    socket.closedAt = new Promise(closed => socket.once('close', () => closed(Date.now())));
    socket.on('error', () => {});
  })));
}

test('slow and idle clients: half-sent requests held a few seconds and so many per address; a connection in no room closed', async () => {
  const brisk = await lobbyForTest({limits: {headersSeconds: 1, halfOpenPerAddress: 4, roomlessSeconds: 0.5}});
  try {
    const began = Date.now();
    const sockets = await halfRequests(brisk.url, '127.0.5.1', 10);
    const closedAfter = (await Promise.all(sockets.map(socket => socket.closedAt))).map(at => at - began).sort((a, b) => a - b);
    // Six refused at once, four held for the head's second.
    assert.ok(closedAfter[5] < 500 && closedAfter[6] >= 900 && closedAfter[9] < 3000, closedAfter.join());
    const {refused} = brisk.lobby.stats();
    assert.deepEqual([refused['half-open-address'], refused['slow-headers']], [6, 4]);
    // A head that is no HTTP: refused in words, counted.
    const [garbled] = await halfRequests(brisk.url, '127.0.5.3', 1);
    const answer = new Promise(done => garbled.once('data', data => done(data.toString())));
    garbled.write('Bad\x00Header: y\r\n\r\n');
    assert.match(await answer, /^HTTP\/1.1 400 /);
    assert.equal(brisk.lobby.stats().refused['malformed-request'], 1);
    // Another address meanwhile is served, and a room made in time holds its connection.
    const idle = await Client.open(brisk.socketUrl, {localAddress: '127.0.5.2'});
    const {one, two} = await pairInRoom(brisk.socketUrl, {localAddress: '127.0.5.2'}, {localAddress: '127.0.5.2'});
    assert.equal(await idle.closed, 1000);
    await sleep(700);
    one.send({type: 'ready'});
    assert.deepEqual(await two.next(), {type: 'ready'});
    assert.equal(brisk.lobby.stats().refused.roomless, 1);
    await Promise.all([one.close(), two.close()]);
  } finally {
    await brisk.stop();
  }
});
