// The lobby on an HTTP server: WebSocket connections at /lobby, each in at
// most one room, the signaling of a room's two players passed between them,
// and the limits that keep one address from taking the service or guessing
// its way into a room.
import {randomBytes} from 'node:crypto';
import {WebSocketServer} from 'ws';
import {newCode} from './codes.mjs';
import {Bucket, BucketMap} from './buckets.mjs';
import {limits as messageLimits, normalCode, parseClientMessage, protocolVersion, signalTypes} from './messages.mjs';
import {iceForRoom} from './turn.mjs';

export const defaultLimits = {
  messagesPerSecond: 20,
  messageBurst: 60,
  candidatesPerConnection: 64,
  connectionsPerAddress: 16,
  connections: 20000,
  roomTriesBurst: 10,
  roomTriesPerSecond: 0.2,
  waitingRoomsPerAddress: 4,
  rooms: 10000,
  waitSeconds: 600,
  lifeSeconds: 3 * 3600,
  badMessagesBeforeClose: 10,
  floodDropsBeforeClose: 100,
  pingSeconds: 30,
};

export class Lobby {
  // rooms: MemoryRooms or RedisRooms (made with this lobby's deliver); ice:
  // what RTCPeerConnection takes; turn: {urls, secret} of a relay whose
  // credentials each room gets its own of; origins: allowed besides the
  // lobby's own.
  constructor({rooms, processId, ice = {iceServers: [], iceTransportPolicy: 'all'}, turn = null, origins = [],
               limits = {}}) {
    this.rooms = rooms;
    this.processId = processId;
    this.ice = ice;
    this.turn = turn;
    this.origins = new Set(origins);
    this.limits = {...defaultLimits, ...limits};
    this.sockets = new WebSocketServer({noServer: true, maxPayload: messageLimits.frameBytes});
    this.connections = new Map();  // id -> connection
    this.perAddress = new Map();  // address -> open connections
    this.waitingByAddress = new Map();  // address -> rooms waiting for player 2
    this.roomTries = new BucketMap(this.limits.roomTriesBurst, this.limits.roomTriesPerSecond);
    this.roomsHere = 0;  // rooms this process made that are open
    this.counts = {
      connections: 0, refusedUpgrades: 0, malformed: 0, oversized: 0, flooded: 0, outOfPlace: 0, created: 0,
      joined: 0, passedOn: 0, refused: {},
    };
    this.pinger = setInterval(() => this.ping(), this.limits.pingSeconds * 1000);
    this.pinger.unref();
  }

  // Takes the upgrades to /lobby of `server`.
  attach(server) {
    server.on('upgrade', (request, socket, head) => this.upgrade(request, socket, head));
  }

  // Local messages and those another process published for us.
  deliver(connectionId, from, message) {
    const connection = this.connections.get(connectionId);
    if (!connection) return;
    if (message.type === 'peer-joined') {
      if (!connection.room || connection.player !== 1 || connection.peer) return;
      connection.peer = from;
      this.roomFilled(connection);
    } else if (connection.peer !== from) {
      return;  // not from this connection's peer: a room since closed
    } else if (message.type === 'peer-left') {
      this.forgetRoom(connection);
    }
    send(connection, message);
  }

  async close() {
    clearInterval(this.pinger);
    for (const connection of this.connections.values()) connection.socket.terminate();
    await new Promise(done => this.sockets.close(done));
    await this.rooms.quit();
  }

  ping() {
    for (const connection of this.connections.values()) {
      if (!connection.alive) {
        connection.socket.terminate();
        continue;
      }
      connection.alive = false;
      connection.socket.ping();
    }
    this.roomTries.sweep();
  }

  // The request's own origin, or one of those allowed; no Origin header is
  // a program, not a page of another site.
  originAllowed(request) {
    const origin = request.headers.origin;
    if (origin === undefined) return true;
    const host = request.headers.host;
    return this.origins.has(origin) || origin === `http://${host}` || origin === `https://${host}`;
  }

  upgrade(request, socket, head) {
    const refuse = (status, words) => {
      this.counts.refusedUpgrades++;
      socket.end(`HTTP/1.1 ${status} ${words}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
    };
    let path;
    try {
      path = new URL(request.url, 'http://lobby').pathname;
    } catch {
      return refuse(400, 'Bad Request');
    }
    if (path !== '/lobby') return refuse(404, 'Not Found');
    if (!this.originAllowed(request)) return refuse(403, 'Forbidden');
    const address = addressKey(request.socket.remoteAddress || '');
    if ((this.perAddress.get(address) || 0) >= this.limits.connectionsPerAddress) {
      return refuse(429, 'Too Many Requests');
    }
    if (this.connections.size >= this.limits.connections) return refuse(503, 'Service Unavailable');
    this.perAddress.set(address, (this.perAddress.get(address) || 0) + 1);
    this.sockets.handleUpgrade(request, socket, head, webSocket => this.open(webSocket, address));
  }

  // A desktop over UDP (desktops.mjs), under the same limits per address;
  // false when refused.
  openDesktop(socket, address) {
    if ((this.perAddress.get(address) || 0) >= this.limits.connectionsPerAddress) return false;
    if (this.connections.size >= this.limits.connections) return false;
    this.perAddress.set(address, (this.perAddress.get(address) || 0) + 1);
    const connection = this.open(socket, address);
    connection.udp = true;
    socket.connectionId = connection.id;
    return true;
  }

  open(socket, address) {
    const connection = {
      id: randomBytes(9).toString('base64url'), socket, address, alive: true,
      room: null, player: 0, kind: null, peer: null, timer: null, waiting: false,
      bucket: new Bucket(this.limits.messageBurst, this.limits.messagesPerSecond), bad: 0, floods: 0, candidates: 0,
      // Messages are handled one at a time, in order, though some wait on the store.
      queue: Promise.resolve(),
    };
    this.counts.connections++;
    this.connections.set(connection.id, connection);
    socket.on('pong', () => {
      connection.alive = true;
    });
    socket.on('message', (data, isBinary) => {
      connection.queue = connection.queue.then(() => this.received(connection, data, isBinary)).catch(error => {
        console.error(`lobby: ${error.message}`);
      });
    });
    socket.on('error', error => {
      if (error.code === 'WS_ERR_UNSUPPORTED_MESSAGE_LENGTH') this.counts.oversized++;
      else this.counts.malformed++;
    });
    socket.on('close', () => {
      this.connections.delete(connection.id);
      const left = this.perAddress.get(address) - 1;
      if (left > 0) this.perAddress.set(address, left);
      else this.perAddress.delete(address);
      connection.queue = connection.queue.then(() => this.leaveRoom(connection)).catch(() => {});
    });
    return connection;
  }

  // A malformed or misplaced message: dropped and counted; too many close.
  bad(connection, count) {
    this.counts[count]++;
    if (++connection.bad >= this.limits.badMessagesBeforeClose) connection.socket.close(1008, 'bad messages');
  }

  async received(connection, data, isBinary) {
    if (!this.connections.has(connection.id)) return;
    if (!connection.bucket.take()) {
      this.counts.flooded++;
      if (++connection.floods >= this.limits.floodDropsBeforeClose) connection.socket.close(1008, 'flood');
      return;
    }
    const message = isBinary ? null : parseClientMessage(data.toString('utf8'));
    if (!message) return this.bad(connection, 'malformed');
    if (message.type === 'create') return this.create(connection, message);
    if (message.type === 'join') return this.join(connection, message);
    if (message.type === 'leave') return this.leaveRoom(connection);
    if (!signalTypes.has(message.type) || !connection.peer) return this.bad(connection, 'outOfPlace');
    // An address to send to comes only from the lobby's own sight of a desktop.
    if ((message.type === 'address') !== Boolean(connection.udp)) return this.bad(connection, 'outOfPlace');
    if (message.type === 'candidate' && ++connection.candidates > this.limits.candidatesPerConnection) {
      return this.bad(connection, 'outOfPlace');
    }
    this.counts.passedOn++;
    await this.pass(connection.peer, this.member(connection), message);
  }

  refuse(connection, reason) {
    this.counts.refused[reason] = (this.counts.refused[reason] || 0) + 1;
    send(connection, {type: 'refused', reason});
  }

  // What any create or join must pass first; the reason it fails, or null.
  roomTryRefusal(connection, message) {
    if (message.version !== protocolVersion) return 'version';
    if (connection.room) return 'already-in-room';
    if (!this.roomTries.take(connection.address)) return 'too-fast';
    return null;
  }

  member(connection) {
    return `${this.processId}/${connection.id}`;
  }

  async create(connection, message) {
    const refusal = this.roomTryRefusal(connection, message);
    if (refusal) return this.refuse(connection, refusal);
    if ((this.waitingByAddress.get(connection.address) || 0) >= this.limits.waitingRoomsPerAddress) {
      return this.refuse(connection, 'too-many-rooms');
    }
    if (this.roomsHere >= this.limits.rooms) return this.refuse(connection, 'busy');
    let code = newCode();
    while (!(await this.rooms.create(code, this.member(connection), meetingKind(connection), this.limits.waitSeconds))) {
      code = newCode();
    }
    this.counts.created++;
    this.roomsHere++;
    Object.assign(connection, {room: code, player: 1, kind: message.kind, waiting: true});
    this.waitingByAddress.set(connection.address, (this.waitingByAddress.get(connection.address) || 0) + 1);
    connection.timer = setTimeout(() => this.expire(connection), this.limits.waitSeconds * 1000);
    const seconds = this.limits.waitSeconds + this.limits.lifeSeconds;
    send(connection, {type: 'created', room: code, player: 1, waitSeconds: this.limits.waitSeconds,
                      ice: iceForRoom(this.ice, this.turn, code, seconds)});
  }

  async join(connection, message) {
    const refusal = this.roomTryRefusal(connection, message);
    if (refusal) return this.refuse(connection, refusal);
    const code = normalCode(message.room);
    const found = code
      ? await this.rooms.join(code, this.member(connection), meetingKind(connection), this.limits.lifeSeconds)
      : {result: 'unknown-room'};
    if (found.result !== 'joined') return this.refuse(connection, found.result);
    this.counts.joined++;
    Object.assign(connection, {room: code, player: 2, kind: message.kind, peer: found.peer});
    connection.timer = setTimeout(() => this.expire(connection), this.limits.lifeSeconds * 1000);
    send(connection, {type: 'joined', room: code, player: 2, peerKind: message.kind,
                      ice: iceForRoom(this.ice, this.turn, code, this.limits.lifeSeconds)});
    await this.pass(found.peer, this.member(connection), {type: 'peer-joined', peerKind: message.kind});
  }

  // Player 1's room has its player 2: it lives on as a match.
  roomFilled(connection) {
    this.stopWaiting(connection);
    clearTimeout(connection.timer);
    connection.timer = setTimeout(() => this.expire(connection), this.limits.lifeSeconds * 1000);
  }

  stopWaiting(connection) {
    if (!connection.waiting) return;
    connection.waiting = false;
    const left = this.waitingByAddress.get(connection.address) - 1;
    if (left > 0) this.waitingByAddress.set(connection.address, left);
    else this.waitingByAddress.delete(connection.address);
  }

  async expire(connection) {
    send(connection, {type: 'expired'});
    connection.socket.close(1000, 'expired');
    await this.leaveRoom(connection);
  }

  // The connection leaves its room (a leave, or its close): the room is
  // closed and the other player told.
  async leaveRoom(connection) {
    if (!connection.room) return;
    const {room, peer} = connection;
    this.forgetRoom(connection);
    await this.rooms.close(room);
    if (peer) await this.pass(peer, this.member(connection), {type: 'peer-left'});
  }

  forgetRoom(connection) {
    if (connection.player === 1) this.roomsHere--;
    this.stopWaiting(connection);
    clearTimeout(connection.timer);
    Object.assign(connection, {room: null, player: 0, peer: null, timer: null, candidates: 0});
  }

  // To a member: here, or through the store to its process.
  async pass(member, from, message) {
    const [process, connection] = member.split('/');
    if (process === this.processId) this.deliver(connection, from, message);
    else await this.rooms.publish(process, connection, from, message);
  }

  stats() {
    return {...this.counts, refused: {...this.counts.refused}, open: this.connections.size, roomsHere: this.roomsHere};
  }
}

// What the limits per address count by: an IPv4 address, or an IPv6
// address's /64, which one home or phone gets whole.
export function addressKey(address) {
  if (address.startsWith('::ffff:')) return address.slice(7);
  if (!address.includes(':')) return address;
  const [head, tail = ''] = address.split('::');
  const groups = head ? head.split(':') : [];
  const tailGroups = tail ? tail.split(':') : [];
  const full = address.includes('::')
    ? [...groups, ...Array(8 - groups.length - tailGroups.length).fill('0'), ...tailGroups]
    : groups;
  return `${full.slice(0, 4).map(group => group.replace(/^0+(?=.)/, '').toLowerCase()).join(':')}::/64`;
}

// Rooms keep to one way of meeting: browsers and desktops over the
// WebSocket open data channels to each other; desktops over UDP do not.
function meetingKind(connection) {
  return connection.udp ? 'udp' : 'data-channel';
}

function send(connection, message) {
  if (connection.socket.readyState === connection.socket.OPEN) connection.socket.send(JSON.stringify(message));
}
