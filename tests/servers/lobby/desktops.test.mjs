// The lobby's desktops over UDP: two desktops meet in a room and each hears
// the other's address as the lobby saw it; what is malformed, unpadded or of
// an unknown desktop is dropped and counted; the relay passes datagrams
// between the two of a room only; a page cannot hand a desktop an address.
import assert from 'node:assert/strict';
import dgram from 'node:dgram';
import {randomBytes} from 'node:crypto';
import {test} from 'node:test';
import {wire} from '../../../servers/lobby/desktops.mjs';
import {Client, lobbyForTest} from './clients.mjs';

const {types} = wire;

// A desktop's socket: requests padded as the desktop pads them.
async function desktop(port) {
  const socket = dgram.createSocket('udp4');
  await new Promise(done => socket.bind(0, '127.0.0.1', done));
  const heard = [];
  const waiters = [];
  socket.on('message', bytes => {
    heard.push(bytes);
    for (const wake of waiters.splice(0)) wake();
  });
  const token = randomBytes(8);
  return {
    socket, token, heard,
    port: socket.address().port,
    raw(bytes) {
      socket.send(bytes, port, '127.0.0.1');
    },
    request(type, room = '') {
      const bytes = Buffer.alloc(wire.requestBytes);
      Buffer.from([0x5a, 0x4c, wire.version, type]).copy(bytes);
      token.copy(bytes, 4);
      bytes.write(room, 12, 'latin1');
      this.raw(bytes);
    },
    relay(payload) {
      this.raw(Buffer.concat([Buffer.from([0x5a, 0x4c, wire.version, types.relay]), token, payload]));
    },
    async next(type, ms = 3000) {
      const end = Date.now() + ms;
      for (;;) {
        const at = heard.findIndex(bytes => bytes[3] === type);
        if (at >= 0) return heard.splice(at, 1)[0];
        if (Date.now() > end) throw new Error(`no datagram of type ${type}`);
        await new Promise(wake => {
          waiters.push(wake);
          setTimeout(wake, 50);
        });
      }
    },
  };
}

test('two desktops meet, each told the other address as seen; the relay carries between them', async () => {
  const lobby = await lobbyForTest();
  const one = await desktop(lobby.desktopPort);
  const two = await desktop(lobby.desktopPort);
  try {
    one.request(types.create);
    const created = await one.next(types.created);
    const room = created.subarray(4, 12).toString('latin1');
    one.request(types.create);  // sent again, as a desktop does when an answer is lost
    assert.deepEqual(await one.next(types.created), created);
    two.request(types.join, room);
    await two.next(types.joined);
    for (const [side, other, player] of [[one, two, 1], [two, one, 2]]) {
      const peer = await side.next(types.peer);
      assert.equal(peer[4], player);
      assert.deepEqual([...peer.subarray(5, 10)], [4, 127, 0, 0, 1]);
      assert.equal(peer.readUInt16LE(22), other.port);
    }
    one.relay(Buffer.from('ZB keys'));
    assert.equal((await two.next(types.relayed)).subarray(4).toString(), 'ZB keys');
    two.request(types.leave);
    await one.next(types.peerLeft);
  } finally {
    one.socket.close();
    two.socket.close();
    await lobby.stop();
  }
});

test('malformed, unpadded and unknown datagrams are dropped and counted; a page cannot send an address', async () => {
  const lobby = await lobbyForTest();
  const stranger = await desktop(lobby.desktopPort);
  try {
    stranger.raw(Buffer.from('garbage'));
    stranger.raw(Buffer.from([0x5a, 0x4c, wire.version, types.create, ...stranger.token]));  // not padded
    stranger.request(types.poll);  // of no desktop the lobby knows
    stranger.relay(Buffer.from('to nobody'));
    await new Promise(done => setTimeout(done, 300));
    const counts = lobby.desktops.stats();
    assert.equal(counts.malformed, 2);
    assert.equal(counts.unknownToken, 2);
    assert.equal(stranger.heard.length, 0);

    const page = await Client.open(lobby.socketUrl);
    const other = await Client.open(lobby.socketUrl);
    page.send({type: 'create', version: 1, kind: 'desktop'});
    const {room} = await page.next('created');
    other.send({type: 'join', version: 1, kind: 'desktop', room});
    await other.next('joined');
    page.send({type: 'address', host: '10.0.0.9', port: 9});
    await new Promise(done => setTimeout(done, 300));
    assert.equal(other.heard.filter(message => message.type === 'address').length, 0);
    assert.equal(lobby.lobby.stats().outOfPlace, 1);
    page.socket.close();
    other.socket.close();
  } finally {
    stranger.socket.close();
    await lobby.stop();
  }
});
