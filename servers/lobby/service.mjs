// The lobby on an HTTP server: WebSocket connections at /lobby, each in at
// most one room, the signaling of a room's two players passed between them,
// and the limits that keep one address from taking the service or guessing
// its way into a room.
import {randomBytes} from 'node:crypto';
import {WebSocketServer} from 'ws';
import {newCode} from './codes.mjs';
import {Bucket, BucketMap} from './buckets.mjs';
import {Budget, addressKeys} from './budgets.mjs';
import {clientAddress, upgradeRefusal} from './upgrades.mjs';
import {limits as messageLimits, normalCode, parseClientMessage, protocolVersion, signalTypes} from './messages.mjs';
import {iceForRoom} from './turn.mjs';

// Per prefix is per IPv6 /48; "sockets" and "connections" are set from
// the descriptors the process may open (lobby.mjs).
export const defaultLimits = {
  messagesPerSecond: 20,
  messageBurst: 60,
  candidatesPerConnection: 64,
  connectionsPerAddress: 16,
  connectionsPerPrefix: 64,
  connections: 19000,
  roomTriesBurst: 10,
  roomTriesPerSecond: 0.2,
  waitingRoomsPerAddress: 4,
  waitingRoomsPerPrefix: 16,
  rooms: 10000,
  roomlessSeconds: 10,
  waitSeconds: 600,
  lifeSeconds: 3 * 3600,
  badMessagesBeforeClose: 10,
  floodDropsBeforeClose: 100,
  pingSeconds: 30,
  sockets: 19000,
  socketsPerAddress: 32,
  halfOpen: 4096,
  halfOpenPerAddress: 8,
  headersSeconds: 10,
  requestSeconds: 30,
};

export class Lobby {
  // rooms: MemoryRooms or RedisRooms (made with this lobby's deliver); ice:
  // what RTCPeerConnection takes; turn: {urls, secret} of a relay whose
  // credentials each room gets its own of; origins: allowed besides the
  // lobby's own; names: the host names pages reach it by; trusted: the
  // addresses of proxies whose X-Forwarded-For is believed.
  constructor({rooms, processId, ice = {iceServers: [], iceTransportPolicy: 'all'}, turn = null, origins = [],
               names = [], trusted = [], limits = {}}) {
    this.rooms = rooms;
    this.processId = processId;
    this.ice = ice;
    this.turn = turn;
    this.origins = new Set(origins);
    this.names = new Set(names.map(name => name.toLowerCase()));
    this.trusted = new Set(trusted);
    this.limits = {...defaultLimits, ...limits};
    const limit = this.limits;
    this.sockets = new WebSocketServer({noServer: true, maxPayload: messageLimits.frameBytes});
    this.connections = new Map();  // id -> connection
    this.places = new Budget({perAddress: limit.connectionsPerAddress, perPrefix: limit.connectionsPerPrefix,
                            total: limit.connections});
    this.waiting = new Budget({perAddress: limit.waitingRoomsPerAddress, perPrefix: limit.waitingRoomsPerPrefix,
                               total: limit.rooms});  // player 1s whose rooms wait for player 2
    this.roomTries = new BucketMap(limit.roomTriesBurst, limit.roomTriesPerSecond);
    this.prefixRoomTries = new BucketMap(limit.roomTriesBurst * 4, limit.roomTriesPerSecond * 4);
    this.roomsHere = 0;  // rooms this process made that are open
    this.counts = {
      connections: 0, refusedUpgrades: 0, malformed: 0, oversized: 0, flooded: 0, outOfPlace: 0, created: 0,
      joined: 0, passedOn: 0, refused: {},
    };
    this.pinger = setInterval(() => this.ping(), this.limits.pingSeconds * 1000);
    this.pinger.unref();
    this.watcher = setInterval(() => this.watchPeers(), 2000);
    this.watcher.unref();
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
    } else if (message.type === 'ready') {
      connection.peerReady = true;
    }
    send(connection, message);
  }

  async close() {
    clearInterval(this.pinger);
    clearInterval(this.watcher);
    for (const connection of this.connections.values()) connection.socket.terminate();
    await new Promise(done => this.sockets.close(done));
    await this.rooms.quit();
  }

  ping() {
    for (const connection of this.connections.values()) {
      if (!connection.alive) {
        this.count('silent');
        connection.socket.terminate();
        continue;
      }
      connection.alive = false;
      connection.socket.ping();
    }
    this.roomTries.sweep();
    this.prefixRoomTries.sweep();
  }

  // Each refusal and closing, counted by its reason.
  count(reason) {
    this.counts.refused[reason] = (this.counts.refused[reason] || 0) + 1;
  }

  upgrade(request, socket, head) {
    const refuse = (status, words, reason) => {
      this.counts.refusedUpgrades++;
      if (reason) this.count(reason);
      socket.end(`HTTP/1.1 ${status} ${words}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
    };
    const refusal = upgradeRefusal(request, this);
    if (refusal) return refuse(...refusal);
    const connection = this.newConnection(addressKeys(clientAddress(request, this.trusted)));
    if (connection === 'full') return refuse(503, 'Service Unavailable');
    if (typeof connection === 'string') return refuse(429, 'Too Many Requests');
    socket.lobbyConnection = connection;
    this.sockets.handleUpgrade(request, socket, head, webSocket => this.opened(connection, webSocket));
  }

  // A connection with its place in the budget, or why it has none (counted).
  // When the lobby is full, a connection in no room of the most crowded
  // address gives way (else that address's oldest).
  newConnection(keys) {
    const connection = {
      id: randomBytes(9).toString('base64url'), socket: null, keys, alive: true,
      room: null, player: 0, kind: null, peer: null, timer: null, waiting: false, roomless: null,
      bucket: new Bucket(this.limits.messageBurst, this.limits.messagesPerSecond), bad: 0, floods: 0, candidates: 0,
      // Messages are handled one at a time, in order, though some wait on the store.
      queue: Promise.resolve(),
    };
    const {refused, gives} = this.places.take(connection, keys, other => !other.room);
    if (refused) {
      this.count(`connections-${refused}`);
      return refused;
    }
    if (gives) {
      this.count('connections-gave-way');
      gives.socket?.terminate();
    }
    return connection;
  }

  // A connection in no room is closed before long: a connection costs a
  // descriptor, and one with nothing to do holds it for nobody.
  awaitRoom(connection) {
    clearTimeout(connection.roomless);
    connection.roomless = setTimeout(() => {
      this.count('roomless');
      closeSoon(connection.socket, 1000, 'in no room');
    }, this.limits.roomlessSeconds * 1000);
  }

  opened(connection, socket) {
    connection.socket = socket;
    this.awaitRoom(connection);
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
      this.places.remove(connection);
      clearTimeout(connection.roomless);
      connection.queue = connection.queue.then(() => this.leaveRoom(connection)).catch(() => {});
    });
    return connection;
  }

  // A malformed or misplaced message: dropped and counted; too many close.
  bad(connection, count) {
    this.counts[count]++;
    if (++connection.bad >= this.limits.badMessagesBeforeClose) closeSoon(connection.socket, 1008, 'bad messages');
  }

  async received(connection, data, isBinary) {
    if (!this.connections.has(connection.id)) return;
    if (!connection.bucket.take()) {
      this.counts.flooded++;
      if (++connection.floods >= this.limits.floodDropsBeforeClose) closeSoon(connection.socket, 1008, 'flood');
      return;
    }
    const message = isBinary ? null : parseClientMessage(data.toString('utf8'));
    if (!message) return this.bad(connection, 'malformed');
    if (message.type === 'create') return this.create(connection, message);
    if (message.type === 'join') return this.join(connection, message);
    if (message.type === 'leave') return this.leaveRoom(connection);
    if (!signalTypes.has(message.type) || !connection.peer) return this.bad(connection, 'outOfPlace');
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
    const {address, prefix} = connection.keys;
    if (!this.roomTries.take(address) || (prefix && !this.prefixRoomTries.take(prefix))) return 'too-fast';
    return null;
  }

  member(connection) {
    return `${this.processId}/${connection.id}`;
  }

  async create(connection, message) {
    const refusal = this.roomTryRefusal(connection, message);
    if (refusal) return this.refuse(connection, refusal);
    // A full lobby: the oldest room of the address with the most waiting gives way.
    const {refused, gives} = this.waiting.take(connection, connection.keys);
    if (refused) return this.refuse(connection, refused === 'full' ? 'busy' : 'too-many-rooms');
    if (gives) {
      this.count('rooms-gave-way');
      await this.expire(gives);
    }
    let code = newCode();
    try {
      while (!(await this.rooms.create(code, this.member(connection), meeting, this.limits.waitSeconds))) {
        code = newCode();
      }
    } catch {
      this.waiting.remove(connection);
      return this.unavailable(connection);
    }
    this.counts.created++;
    this.roomsHere++;
    Object.assign(connection, {room: code, player: 1, kind: message.kind, waiting: true});
    clearTimeout(connection.roomless);
    connection.timer = setTimeout(() => this.expire(connection), this.limits.waitSeconds * 1000);
    const seconds = this.limits.waitSeconds + this.limits.lifeSeconds;
    send(connection, {type: 'created', room: code, player: 1, waitSeconds: this.limits.waitSeconds,
                      ice: iceForRoom(this.ice, this.turn, code, seconds)});
  }

  async join(connection, message) {
    const refusal = this.roomTryRefusal(connection, message);
    if (refusal) return this.refuse(connection, refusal);
    const code = normalCode(message.room);
    let found = {result: 'unknown-room'};
    try {
      if (code) found = await this.rooms.join(code, this.member(connection), meeting, this.limits.lifeSeconds);
    } catch {
      return this.unavailable(connection);
    }
    if (found.result !== 'joined') return this.refuse(connection, found.result);
    this.counts.joined++;
    Object.assign(connection, {room: code, player: 2, kind: message.kind, peer: found.peer});
    clearTimeout(connection.roomless);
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
    connection.waiting = false;
    this.waiting.remove(connection);
  }

  async expire(connection) {
    send(connection, {type: 'expired'});
    closeSoon(connection.socket, 1000, 'expired');
    await this.leaveRoom(connection);
  }

  // The connection leaves its room (a leave, or its close): the room is
  // closed and the other player told.
  async leaveRoom(connection) {
    if (!connection.room) return;
    const {room, peer} = connection;
    this.forgetRoom(connection);
    // With the store away the room's key outlives it, as its process's lease does not.
    await this.rooms.close(room).catch(() => {});
    if (peer) await this.pass(peer, this.member(connection), {type: 'peer-left'});
  }

  // The store cannot be reached: the client hears so at once and may ask
  // again, for as long as the store is away (the lobby's fault, not its).
  unavailable(connection) {
    this.refuse(connection, 'unavailable');
    this.awaitRoom(connection);
  }

  // A peer on another process that has not yet reached its player: if that
  // process lost its lease (it died), the player is told the peer left. A
  // pair whose channel is open plays on whatever happens to the lobby.
  async watchPeers() {
    const watched = [...this.connections.values()].filter(connection => connection.peer && !connection.peerReady &&
                                                          !connection.peer.startsWith(`${this.processId}/`));
    if (!watched.length) return;
    const processOf = connection => connection.peer.split('/')[0];
    let alive;
    try {
      alive = await this.rooms.alive([...new Set(watched.map(processOf))]);
    } catch {
      return;  // no word from the store is no word on the peers
    }
    for (const connection of watched) {
      if (!connection.room || alive.has(processOf(connection))) continue;
      this.count('peer-process-gone');
      const {room} = connection;
      this.forgetRoom(connection);
      send(connection, {type: 'peer-left'});
      await this.rooms.close(room).catch(() => {});
    }
  }

  forgetRoom(connection) {
    if (connection.player === 1) this.roomsHere--;
    this.stopWaiting(connection);
    clearTimeout(connection.timer);
    Object.assign(connection, {room: null, player: 0, peer: null, peerReady: false, timer: null, candidates: 0});
    if (this.connections.has(connection.id)) this.awaitRoom(connection);
  }

  // To a member: here, or through the store to its process.
  async pass(member, from, message) {
    const [process, connection] = member.split('/');
    if (process === this.processId) this.deliver(connection, from, message);
    else await this.rooms.publish(process, connection, from, message).catch(() => this.count('lost-in-store'));
  }

  stats() {
    return {...this.counts, refused: {...this.counts.refused}, open: this.connections.size, roomsHere: this.roomsHere,
            waiting: this.waiting.size};
  }
}

// A closing handshake, for a client that answers it; the socket's end a
// moment later for one that does not (ws would hold it half a minute).
function closeSoon(socket, code, words) {
  socket.close(code, words);
  setTimeout(() => socket.terminate(), 2000).unref();
}

// How a room's two players meet: browsers and desktops alike open a data
// channel to each other, so every room is of this one kind.
const meeting = 'data-channel';

function send(connection, message) {
  if (connection.socket.readyState === connection.socket.OPEN) connection.socket.send(JSON.stringify(message));
}
