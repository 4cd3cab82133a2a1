// Where the rooms live: in this process's memory (one lobby process), or
// in Redis (several processes, each reaching the others' connections by
// publishing on their channels). A room holds its players as members,
// "PROCESS/CONNECTION", and its player 1's kind.

// One process: the rooms in a map, with their ends as timestamps.
export class MemoryRooms {
  constructor() {
    this.rooms = new Map();
    this.relayedBytes = 0;  // coturn says nothing without Redis
  }

  async create(code, member, kind, seconds) {
    this.sweep();
    if (this.rooms.has(code)) return false;
    this.rooms.set(code, {one: member, kind, two: null, endsAt: Date.now() + seconds * 1000});
    return true;
  }

  // {result: 'joined', peer} or {result: REASON}.
  async join(code, member, kind, seconds) {
    const room = this.rooms.get(code);
    if (!room || room.endsAt <= Date.now()) return {result: 'unknown-room'};
    if (room.two) return {result: 'full'};
    if (room.kind !== kind) return {result: 'other-kind'};
    room.two = member;
    room.endsAt = Date.now() + seconds * 1000;
    return {result: 'joined', peer: room.one};
  }

  async close(code) {
    this.rooms.delete(code);
  }

  // Every member is this process's.
  async publish() {}

  // Why the rooms cannot be reached, or null: never, in memory.
  async trouble() {
    return null;
  }

  // Every process is this one, and alive.
  async alive(processes) {
    return new Set(processes);
  }

  async quit() {}

  sweep() {
    const now = Date.now();
    for (const [code, room] of this.rooms) if (room.endsAt <= now) this.rooms.delete(code);
  }
}

// Creating and joining are each one script, run whole by Redis, so that two
// processes can never both take a room's second place.
const createScript = `
if redis.call('EXISTS', KEYS[1]) == 1 then return 0 end
redis.call('HSET', KEYS[1], 'one', ARGV[1], 'kind', ARGV[2])
redis.call('EXPIRE', KEYS[1], ARGV[3])
return 1`;
const joinScript = `
local room = redis.call('HMGET', KEYS[1], 'one', 'kind', 'two')
if not room[1] then return {'unknown-room'} end
if redis.call('EXISTS', ARGV[4] .. string.match(room[1], '^[^/]+')) == 0 then
  redis.call('DEL', KEYS[1])
  return {'unknown-room'}
end
if room[3] then return {'full'} end
if room[2] ~= ARGV[2] then return {'other-kind'} end
redis.call('HSET', KEYS[1], 'two', ARGV[1])
redis.call('EXPIRE', KEYS[1], ARGV[3])
return {'joined', room[1]}`;

const roomKey = code => `zolt:room:${code}`;
export const processChannel = process => `zolt:process:${process}`;
// A process's lease: renewed while it runs, gone soon after it stops.
const leasePrefix = 'zolt:alive:';
const lease = {renewMs: 1500, lifeMs: 5000};
// What the store may take before the lobby gives up on it.
const storeMs = 2000;

// Within storeMs, or thrown.
function soon(promise) {
  let timer;
  const late = new Promise((done, fail) => {
    timer = setTimeout(() => fail(new Error('Redis is too slow')), storeMs);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// Several processes: rooms as Redis hashes that expire, messages between
// processes on their channels, each process's lease. `deliver(connection,
// from, message)` hears the messages published for this process's
// connections. A store that cannot be reached fails every call at once (no
// queue), and is reached again by itself when it is back.
export class RedisRooms {
  static async connect(url, processId, deliver) {
    const {createClient} = await import('redis');
    const client = createClient({
      url, disableOfflineQueue: true,
      socket: {connectTimeout: storeMs, reconnectStrategy: retries => Math.min(100 * 2 ** retries, 2000)},
    });
    const subscriber = client.duplicate();
    for (const each of [client, subscriber]) {
      let down = false;
      each.on('error', error => {
        if (!down) console.error(`lobby: redis: ${error.message}; trying again`);
        down = true;
      });
      each.on('ready', () => {
        if (down) console.log('lobby: redis: reached again');
        down = false;
      });
    }
    await client.connect();
    await subscriber.connect();
    const rooms = new RedisRooms(client, subscriber, processId);
    await subscriber.subscribe(processChannel(processId), text => {
      let parcel;
      try {
        parcel = JSON.parse(text);
      } catch {
        return;
      }
      deliver(parcel.to, parcel.from, parcel.message);
    });
    // coturn with redis-statsdb on the same Redis says what each allocation
    // carried since it last said (its total_traffic at the end repeats them).
    await subscriber.pSubscribe('turn/realm/*/user/*/allocation/*/traffic', text => {
      for (const [, bytes] of text.matchAll(/\b(?:rcvb|sentb)=(\d+)/g)) rooms.relayedBytes += Number(bytes);
    });
    return rooms;
  }

  constructor(client, subscriber, processId) {
    this.client = client;
    this.subscriber = subscriber;
    this.leaseKey = leasePrefix + processId;
    this.relayedBytes = 0;  // through coturn, all rooms' (every process hears the same)
    const renew = () => soon(this.client.set(this.leaseKey, '1', {PX: lease.lifeMs})).catch(() => {});
    renew();
    this.renewing = setInterval(renew, lease.renewMs);
    this.renewing.unref();
  }

  async create(code, member, kind, seconds) {
    const made = await soon(this.client.eval(createScript, {keys: [roomKey(code)],
                                                            arguments: [member, kind, String(seconds)]}));
    return made === 1;
  }

  // A room whose player 1's process has lost its lease is gone.
  async join(code, member, kind, seconds) {
    const [result, peer] = await soon(this.client.eval(joinScript, {
      keys: [roomKey(code)], arguments: [member, kind, String(seconds), leasePrefix]}));
    return {result, peer};
  }

  async close(code) {
    await soon(this.client.del(roomKey(code)));
  }

  // To a connection of another process; lost if that process is gone.
  async publish(process, connection, from, message) {
    await soon(this.client.publish(processChannel(process), JSON.stringify({to: connection, from, message})));
  }

  // Those of `processes` that hold their lease (throws when Redis cannot say).
  async alive(processes) {
    const leases = await soon(this.client.mGet(processes.map(process => leasePrefix + process)));
    return new Set(processes.filter((_, index) => leases[index] !== null));
  }

  async trouble() {
    try {
      await soon(this.client.ping());
      return null;
    } catch (error) {
      return `Redis cannot be reached: ${error.message}`;
    }
  }

  async quit() {
    clearInterval(this.renewing);
    await soon(this.client.del(this.leaseKey)).catch(() => {});
    for (const each of [this.subscriber, this.client]) await soon(each.close()).catch(() => each.destroy());
  }
}
