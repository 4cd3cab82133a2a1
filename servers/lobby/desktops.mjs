// Desktops in the lobby's rooms over plain UDP, beside the pages'
// WebSocket. A desktop's datagrams become a connection of the lobby (its
// create, join and leave, its limits, its room's life); the address they
// come from, as seen here, is told to the other desktop of the room so that
// both can send to each other at once and open their home routers' way;
// where no direct way opens, the lobby relays their datagrams. The byte
// layout is the desktop's (platform/net/lobby_wire.h), in docs/lobby.md.
import dgram from 'node:dgram';
import {EventEmitter} from 'node:events';
import {Bucket} from './buckets.mjs';
import {protocolVersion, refusalReasons} from './messages.mjs';

// BEGIN desktop wire: written from platform/net/lobby_wire.h by ZOLT_UPDATE_GOLDENS=1 ctest -R LobbyRules
export const wire = {
  version: 1,
  tokenBytes: 8,
  requestBytes: 32,
  largestPayload: 512,
  types: {
    create: 1, join: 2, poll: 3, relay: 4, leave: 5,
    created: 10, joined: 11, peer: 12, refused: 13, relayed: 14, peerLeft: 15, expired: 16, waiting: 17,
  },
};
// END desktop wire
const {types} = wire;
const header = type => Buffer.from([0x5a, 0x4c, wire.version, type]);  // "ZL"

export const relayLimits = {perSecond: 300, burst: 600};

// What the lobby takes for a WebSocket: its sends become datagrams to the
// desktop, the desktop's datagrams its messages.
class DesktopSocket extends EventEmitter {
  OPEN = 1;
  readyState = 1;

  constructor(desktops, token, sender) {
    super();
    this.desktops = desktops;
    this.token = token;
    this.sender = sender;
    this.replies = new Map();  // a request's type -> its answer, for a request sent again
    this.peerDatagram = null;
    this.relayBucket = new Bucket(relayLimits.burst, relayLimits.perSecond);
  }

  send(text) {
    this.desktops.toDesktop(this, JSON.parse(text));
  }

  ping() {}

  close() {
    this.terminate();
  }

  terminate() {
    if (this.readyState !== this.OPEN) return;
    this.readyState = 3;
    this.desktops.byToken.delete(this.token);
    this.emit('close');
  }

  hear(message) {
    this.emit('message', Buffer.from(JSON.stringify(message)), false);
  }
}

function addressBytes(address) {
  const bytes = Buffer.alloc(17);
  const v4 = address.replace(/^::ffff:/, '');
  if (/^\d+\.\d+\.\d+\.\d+$/.test(v4)) {
    bytes[0] = 4;
    v4.split('.').forEach((part, i) => (bytes[1 + i] = Number(part)));
    return bytes;
  }
  bytes[0] = 6;
  const [head, tail = ''] = address.split('::');
  const groups = s => (s ? s.split(':').map(g => parseInt(g, 16)) : []);
  const front = groups(head);
  const back = address.includes('::') ? groups(tail) : [];
  const all = [...front, ...Array(8 - front.length - back.length).fill(0), ...back];
  all.forEach((group, i) => bytes.writeUInt16BE(group, 1 + 2 * i));
  return bytes;
}

export class Desktops {
  // lobby: the Lobby whose rooms the desktops share.
  constructor(lobby) {
    this.lobby = lobby;
    this.byToken = new Map();  // token (hex) -> DesktopSocket
    this.counts = {datagrams: 0, malformed: 0, unknownToken: 0, relayed: 0, relayedBytes: 0, relayDropped: 0};
  }

  // Listens on UDP `port` of `host`; resolves to the port.
  listen(port, host) {
    this.socket = dgram.createSocket({type: host.includes(':') ? 'udp6' : 'udp4'});
    this.socket.on('message', (bytes, from) => this.received(bytes, from));
    this.socket.on('error', error => console.error(`lobby: desktops: ${error.message}`));
    return new Promise((done, fail) => {
      this.socket.once('error', fail);
      this.socket.bind(port, host, () => done(this.socket.address().port));
    });
  }

  close() {
    for (const desktop of [...this.byToken.values()]) desktop.terminate();
    return new Promise(done => (this.socket ? this.socket.close(done) : done()));
  }

  sendTo(desktop, bytes) {
    this.socket.send(bytes, desktop.sender.port, desktop.sender.address);
  }

  received(bytes, from) {
    this.counts.datagrams++;
    const fixed = 4 + wire.tokenBytes;
    if (bytes.length < fixed || bytes[0] !== 0x5a || bytes[1] !== 0x4c || bytes[2] !== wire.version) {
      return this.counts.malformed++;
    }
    const type = bytes[3];
    const token = bytes.subarray(4, fixed).toString('hex');
    const isRequest = [types.create, types.join, types.poll, types.leave].includes(type);
    if (isRequest && bytes.length !== wire.requestBytes) return this.counts.malformed++;
    if (type === types.relay && bytes.length > fixed + wire.largestPayload) return this.counts.malformed++;
    let desktop = this.byToken.get(token);
    if (!desktop) {
      if (type !== types.create && type !== types.join) return this.counts.unknownToken++;
      desktop = new DesktopSocket(this, token, from);
      if (!this.lobby.openDesktop(desktop, from.address)) return;
      this.byToken.set(token, desktop);
    }
    // A home router may give the desktop another port on the way: the latest is the one that works.
    desktop.sender = {address: from.address, port: from.port};
    desktop.emit('pong');
    switch (type) {
    case types.create:
    case types.join: {
      const answer = desktop.replies.get(type);
      if (answer) return this.sendTo(desktop, answer);
      if (desktop.replies.has('asked')) return;  // the answer is on its way
      desktop.replies.set('asked', null);
      if (type === types.create) return desktop.hear({type: 'create', version: protocolVersion, kind: 'desktop'});
      const code = bytes.subarray(fixed, fixed + 8).toString('latin1');
      return desktop.hear({type: 'join', version: protocolVersion, kind: 'desktop', room: code});
    }
    case types.poll:
      return this.sendTo(desktop, desktop.peerDatagram || header(types.waiting));
    case types.relay:
      return this.relay(desktop, bytes.subarray(fixed));
    case types.leave:
      desktop.hear({type: 'leave'});
      return desktop.terminate();
    default:
      return this.counts.malformed++;
    }
  }

  // To the other desktop of the room, if this process holds it.
  relay(desktop, payload) {
    const connection = this.lobby.connections.get(desktop.connectionId);
    const [process, peerId] = (connection && connection.peer ? connection.peer : '/').split('/');
    const peer = process === this.lobby.processId ? this.lobby.connections.get(peerId) : undefined;
    if (!peer || !(peer.socket instanceof DesktopSocket) || !desktop.relayBucket.take()) {
      return this.counts.relayDropped++;
    }
    this.counts.relayed++;
    this.counts.relayedBytes += payload.length;
    this.sendTo(peer.socket, Buffer.concat([header(types.relayed), payload]));
  }

  // A message of the lobby for a desktop, as its datagram.
  toDesktop(desktop, message) {
    const code = room => Buffer.from(room, 'latin1');
    switch (message.type) {
    case 'created': {
      const wait = Buffer.alloc(2);
      wait.writeUInt16LE(Math.min(message.waitSeconds, 65535));
      return this.answer(desktop, types.create, Buffer.concat([header(types.created), code(message.room), wait]));
    }
    case 'joined':
      this.answer(desktop, types.join, Buffer.concat([header(types.joined), code(message.room)]));
      return this.tellAddress(desktop);
    case 'peer-joined':
      return this.tellAddress(desktop);
    case 'address': {
      const port = Buffer.alloc(2);
      port.writeUInt16LE(message.port);
      const player = this.lobby.connections.get(desktop.connectionId)?.player || 0;
      desktop.peerDatagram = Buffer.concat([header(types.peer), Buffer.from([player]), addressBytes(message.host), port]);
      return this.sendTo(desktop, desktop.peerDatagram);
    }
    case 'refused': {
      desktop.replies.delete('asked');  // another try may follow
      return this.sendTo(desktop, Buffer.concat([header(types.refused), Buffer.from([refusalReasons.indexOf(message.reason)])]));
    }
    case 'peer-left':
      return this.sendTo(desktop, header(types.peerLeft));
    case 'expired':
      return this.sendTo(desktop, header(types.expired));
    default:
      return undefined;  // the browsers' signaling: a desktop's room never carries it
    }
  }

  answer(desktop, request, datagram) {
    desktop.replies.set(request, datagram);
    this.sendTo(desktop, datagram);
  }

  // The room is full: the desktop's address as seen here goes to the other.
  tellAddress(desktop) {
    desktop.hear({type: 'address', host: desktop.sender.address.replace(/^::ffff:/, ''), port: desktop.sender.port});
  }

  stats() {
    return {...this.counts, desktops: this.byToken.size};
  }
}

export {DesktopSocket};
