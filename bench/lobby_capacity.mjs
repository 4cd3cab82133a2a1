// What one lobby process holds, measured from another process on
// loopback: the memory of rooms held full (their two players connected),
// and the signaling messages a second it passes on, under its limits and
// with the per-connection rate lifted (the process's own ceiling). Bounded
// in count and time. Usage: node bench/lobby_capacity.mjs [ROOMS] [SECONDS]
// (needs npm ci in servers/lobby and tests/servers/lobby).
import {fork} from 'node:child_process';
import {mkdtempSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {fileURLToPath} from 'node:url';

const [rooms = 4000, seconds = 5] = process.argv.slice(2, 4).map(Number);

if (process.argv[2] === '--serve') {
  // The measured process: a lobby, its limits as given, answering questions on memory.
  const {startLobby} = await import('../servers/lobby/lobby.mjs');
  const lifted = JSON.parse(process.argv[3]);
  const running = await startLobby({page: mkdtempSync(join(tmpdir(), 'zolt-bench-page-')), port: 0, limits: lifted});
  process.on('message', () => {
    globalThis.gc?.();
    process.send({rss: process.memoryUsage().rss, heap: process.memoryUsage().heapUsed, stats: running.lobby.stats()});
  });
  process.send({url: running.url.replace('http:', 'ws:') + 'lobby'});
} else {
  const {pairInRoom} = await import('../tests/servers/lobby/clients.mjs');
  const address = index => `127.1.${index >> 8}.${index & 255}`;

  async function measure(limits) {
    const lobby = fork(fileURLToPath(import.meta.url), ['--serve', JSON.stringify(limits)], {execArgv: ['--expose-gc']});
    const ask = () => new Promise(done => lobby.once('message', done) && lobby.send('tell'));
    const {url} = await new Promise(done => lobby.once('message', done));
    const before = await ask();
    const pairs = [];
    // Four rooms from each address, within the limits per address.
    for (let at = 0; at < rooms; at += 400) {
      const batch = [];
      for (let i = at; i < Math.min(rooms, at + 400); i++) {
        batch.push(pairInRoom(url, {localAddress: address(i >> 2)}, {localAddress: address(i >> 2)}));
      }
      pairs.push(...await Promise.all(batch));
    }
    const held = await ask();
    // Every player 1 sends candidates to its player 2 as fast as the
    // lobby takes them, for `seconds`; what arrives is counted.
    const candidate = {type: 'candidate', candidate: 'candidate:1 1 udp 2122260223 127.0.0.1 50000 typ host generation 0',
                       sdpMid: '0', sdpMLineIndex: 0};
    let arrived = 0;
    for (const {two} of pairs) two.socket.on('message', () => arrived++);
    const text = JSON.stringify(candidate);
    const end = Date.now() + seconds * 1000;
    const began = Date.now();
    while (Date.now() < end) {
      for (const {one} of pairs) if (one.socket.bufferedAmount < 4096) one.socket.send(text);
      await new Promise(done => setImmediate(done));
    }
    const passed = arrived;
    const span = (Date.now() - began) / 1000;
    await Promise.all(pairs.flatMap(({one, two}) => [one.close(), two.close()]));
    lobby.kill();
    return {held, before, messagesPerSecond: Math.round(passed / span)};
  }

  const underLimits = await measure({});
  const perRoom = (underLimits.held.rss - underLimits.before.rss) / rooms;
  const heapPerRoom = (underLimits.held.heap - underLimits.before.heap) / rooms;
  console.log(`${rooms} rooms held full (${2 * rooms} connections): ${(underLimits.held.rss / 2 ** 20).toFixed(0)} MiB ` +
              `resident, ${(perRoom / 1024).toFixed(1)} KiB a room (${(heapPerRoom / 1024).toFixed(1)} KiB of heap)`);
  console.log(`signaling passed on under the limits: ${underLimits.messagesPerSecond} messages/s ` +
              `(each connection held to 20 a second)`);
  // Candidates would stop at 64 a connection: lifted too, as is the flood closing.
  const ceiling = await measure({messagesPerSecond: 1e9, messageBurst: 1e9, candidatesPerConnection: 1e9});
  console.log(`signaling passed on with the rate per connection lifted: ${ceiling.messagesPerSecond} messages/s`);
}
