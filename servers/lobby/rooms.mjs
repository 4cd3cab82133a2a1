// Where the rooms live: in this process's memory (one lobby process), or
// in Redis (several processes, each reaching the others' connections by
// publishing on their channels). A room holds its players as members,
// "PROCESS/CONNECTION", and its player 1's kind.

// One process: the rooms in a map, with their ends as timestamps.
export class MemoryRooms {
  constructor() {
    this.rooms = new Map();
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
if room[3] then return {'full'} end
if room[2] ~= ARGV[2] then return {'other-kind'} end
redis.call('HSET', KEYS[1], 'two', ARGV[1])
redis.call('EXPIRE', KEYS[1], ARGV[3])
return {'joined', room[1]}`;

const roomKey = code => `zolt:room:${code}`;
export const processChannel = process => `zolt:process:${process}`;

// Several processes: rooms as Redis hashes that expire, messages between
// processes on their channels. `deliver(connection, from, message)` hears
// the messages published for this process's connections.
export class RedisRooms {
  static async connect(url, processId, deliver) {
    const {createClient} = await import('redis');
    const client = createClient({url});
    const subscriber = client.duplicate();
    for (const each of [client, subscriber]) each.on('error', error => console.error(`lobby: redis: ${error.message}`));
    await client.connect();
    await subscriber.connect();
    const rooms = new RedisRooms(client, subscriber);
    await subscriber.subscribe(processChannel(processId), text => {
      let parcel;
      try {
        parcel = JSON.parse(text);
      } catch {
        return;
      }
      deliver(parcel.to, parcel.from, parcel.message);
    });
    return rooms;
  }

  constructor(client, subscriber) {
    this.client = client;
    this.subscriber = subscriber;
  }

  async create(code, member, kind, seconds) {
    const made = await this.client.eval(createScript, {keys: [roomKey(code)], arguments: [member, kind, String(seconds)]});
    return made === 1;
  }

  async join(code, member, kind, seconds) {
    const [result, peer] = await this.client.eval(joinScript,
                                                  {keys: [roomKey(code)], arguments: [member, kind, String(seconds)]});
    return {result, peer};
  }

  async close(code) {
    await this.client.del(roomKey(code));
  }

  // To a connection of another process; lost if that process is gone.
  async publish(process, connection, from, message) {
    await this.client.publish(processChannel(process), JSON.stringify({to: connection, from, message}));
  }

  async trouble() {
    try {
      await this.client.ping();
      return null;
    } catch (error) {
      return `Redis cannot be reached: ${error.message}`;
    }
  }

  async quit() {
    await Promise.allSettled([this.subscriber.quit(), this.client.quit()]);
  }
}
