// What the lobby's tests share: a lobby started on a free port of
// 127.0.0.1, clients that speak to it (from any loopback address), and a
// redis-server of the test's own.
import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import {join as joinPath} from 'node:path';
import WebSocket from 'ws';
import {startLobby} from '../../../servers/lobby/lobby.mjs';

export {startLobby};

// A lobby with no page to serve (an empty folder) and the limits given.
export async function lobbyForTest(options = {}) {
  const page = mkdtempSync(joinPath(tmpdir(), 'zolt-lobby-page-'));
  const running = await startLobby({page, port: 0, ...options});
  const stop = running.stop;
  running.stop = async () => {
    await stop();
    rmSync(page, {recursive: true, force: true});
  };
  running.socketUrl = running.url.replace('http:', 'ws:') + 'lobby';
  return running;
}

// A connection to the lobby that keeps what it hears, in order.
export class Client {
  static open(url, {origin, localAddress} = {}) {
    const socket = new WebSocket(url, {origin, localAddress});
    const client = new Client(socket);
    return new Promise((done, fail) => {
      socket.once('open', () => done(client));
      socket.once('unexpected-response', (request, response) => fail(new Error(`HTTP ${response.statusCode}`)));
      socket.once('error', fail);
    });
  }

  constructor(socket) {
    this.socket = socket;
    this.heard = [];
    this.waiters = [];
    this.closed = new Promise(done => socket.once('close', code => done(code)));
    socket.on('error', () => {});
    socket.on('message', data => {
      this.heard.push(JSON.parse(data.toString()));
      for (const wake of this.waiters.splice(0)) wake();
    });
  }

  send(message) {
    this.socket.send(typeof message === 'string' ? message : JSON.stringify(message));
  }

  // The next message heard (of `type`, skipping others), within `ms`.
  async next(type = null, ms = 5000) {
    const end = Date.now() + ms;
    for (;;) {
      const at = this.heard.findIndex(message => type === null || message.type === type);
      if (at >= 0) return this.heard.splice(at, 1)[0];
      const left = end - Date.now();
      if (left <= 0) throw new Error(`no ${type || 'message'} heard; heard ${JSON.stringify(this.heard)}`);
      await new Promise(done => {
        const timer = setTimeout(done, Math.min(left, 100));
        this.waiters.push(() => {
          clearTimeout(timer);
          done();
        });
      });
    }
  }

  close() {
    this.socket.close();
    return this.closed;
  }
}

export const create = {type: 'create', version: 1, kind: 'browser'};
export const join = room => ({type: 'join', version: 1, kind: 'browser', room});

// Two clients in one room: {one, two, room}.
export async function pairInRoom(url, one = {}, two = {}) {
  const first = await Client.open(url, one);
  first.send(create);
  const {room} = await first.next('created');
  const second = await Client.open(url, two);
  second.send(join(room));
  await second.next('joined');
  await first.next('peer-joined');
  return {one: first, two: second, room};
}

export function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => done(port));
    });
  });
}

// A redis-server on a free port of 127.0.0.1, saving nothing; resolves once
// it takes connections.
export async function startRedis() {
  const port = await freePort();
  const folder = mkdtempSync(joinPath(tmpdir(), 'zolt-redis-'));
  const server = spawn('redis-server', ['--port', String(port), '--bind', '127.0.0.1', '--save', '', '--appendonly', 'no',
                                        '--dir', folder], {stdio: ['ignore', 'pipe', 'inherit']});
  await new Promise((done, fail) => {
    let said = '';
    server.stdout.on('data', data => {
      said += data;
      if (said.includes('Ready to accept connections')) done();
    });
    server.once('exit', code => fail(new Error(`redis-server ended with ${code}: ${said}`)));
  });
  return {
    url: `redis://127.0.0.1:${port}`,
    async stop() {
      server.kill();
      await new Promise(done => server.once('exit', done));
      rmSync(folder, {recursive: true, force: true});
    },
  };
}

export const sleep = ms => new Promise(done => setTimeout(done, ms));
