// The lobby's TURN credentials against coturn as deploy/turnserver.conf
// sets it up: each room's own, good while the room lives and refused
// after, and never a way into the relay's loopback or private networks.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {createSocket} from 'node:dgram';
import {after, before, test} from 'node:test';
import {Client, create, join, lobbyForTest, sleep} from './clients.mjs';
import {startTurn} from './services.mjs';

let turn;
before(async () => {
  turn = await startTurn();
});
after(() => turn.stop());

// A UDP echo on `address`: a peer a relay could be asked to reach.
async function echo(address) {
  const socket = createSocket('udp4');
  socket.on('message', (data, from) => socket.send(data, from.port, from.address));
  await new Promise(done => socket.bind(0, address, done));
  return {port: socket.address().port, close: () => new Promise(done => socket.close(done))};
}

// turnutils_uclient relays five datagrams to `peer` through the test's
// coturn with `credentials`; resolves with what it printed. Each run from an
// address of its own: the client's ports repeat from run to run, and a
// 5-tuple with an allocation still open would be that allocation.
let runs = 0;
function relayThrough({username, credential}, peer) {
  return new Promise(done => {
    execFile('turnutils_uclient', ['-c', '-n', '5', '-L', `127.0.9.${++runs}`, '-u', username, '-w', credential,
                                   '-e', peer.address,
                                   '-r', String(peer.port), '-p', String(turn.port), '127.0.0.1'],
             {timeout: 20000}, (error, stdout, stderr) => done(`${stdout}${stderr}`));
  });
}
const relayed = said => /tot_recv_msgs=5\b/.test(said) && /Total lost packets 0 /.test(said);

test('each room its own credentials, expiring with the room, relaying to the game\'s peers and no others', async () => {
  const lobby = await lobbyForTest({...turn.lobbyOptions, limits: {waitSeconds: 60, lifeSeconds: 600}});
  try {
    const one = await Client.open(lobby.socketUrl);
    one.send(create);
    const created = await one.next('created');
    const two = await Client.open(lobby.socketUrl);
    two.send(join(created.room));
    const joined = await two.next('joined');
    const other = await Client.open(lobby.socketUrl);
    other.send(create);
    const elsewhere = await other.next('created');
    const now = Date.now() / 1000;
    const relays = [created, joined, elsewhere].map(message => message.ice.iceServers[0]);
    for (const [relay, room, seconds] of [[relays[0], created.room, 660], [relays[1], created.room, 600],
                                          [relays[2], elsewhere.room, 660]]) {
      assert.deepEqual(relay.urls, turn.lobbyOptions.turn.urls);
      const [expiry, named] = relay.username.split(':');
      assert.equal(named, room);
      assert.ok(Math.abs(Number(expiry) - now - seconds) < 5, `${relay.username}: ${seconds} s from now`);
    }
    assert.notEqual(relays[0].credential, relays[2].credential);
    assert.equal(created.ice.iceTransportPolicy, 'relay');
    // What the lobby hands out never holds its secret.
    assert.ok(![created, joined, elsewhere].some(message => JSON.stringify(message).includes(turn.secret)));

    // The room's credentials relay to a game's peer (the relay's own address),
    // never to another on loopback.
    const peer = await echo(turn.relayAddress);
    const outsider = await echo('127.0.0.1');
    assert.ok(relayed(await relayThrough(relays[1], {address: turn.relayAddress, port: peer.port})));
    const forbidden = await relayThrough(relays[2], {address: '127.0.0.1', port: outsider.port});
    assert.match(forbidden, /403 \(Forbidden IP\)/);
    assert.ok(!relayed(forbidden));
    await Promise.all([peer.close(), outsider.close()]);
    await Promise.all([one.close(), two.close(), other.close()]);
  } finally {
    await lobby.stop();
  }
});

test('credentials of a room past its life are refused', async () => {
  const brief = await lobbyForTest({...turn.lobbyOptions, limits: {waitSeconds: 1, lifeSeconds: 1}});
  try {
    const one = await Client.open(brief.socketUrl);
    one.send(create);
    const {ice: {iceServers: [credentials]}} = await one.next('created');
    // coturn reads its clock a second or two behind: well past the expiry.
    await sleep(Number(credentials.username.split(':')[0]) * 1000 + 3000 - Date.now());
    const late = await relayThrough(credentials, {address: turn.relayAddress, port: 9});
    assert.match(late, /Cannot complete Allocation/);
    assert.match(turn.output.text, new RegExp(`Cannot find credentials of user <${credentials.username}>`));
  } finally {
    await brief.stop();
  }
});
