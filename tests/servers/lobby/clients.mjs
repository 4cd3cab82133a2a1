// What the lobby's tests share: a lobby started on a free port of
// 127.0.0.1 and clients that speak to it (from any loopback address).
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join as joinPath} from 'node:path';
import WebSocket from 'ws';
import {startLobby} from '../../../servers/lobby/lobby.mjs';

export {startLobby};
export {startRedis} from './services.mjs';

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
  static open(url, {origin, localAddress, headers} = {}) {
    const socket = new WebSocket(url, {origin, localAddress, headers});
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

export const sleep = ms => new Promise(done => setTimeout(done, ms));

// Resolves once `condition()` holds (polled every 10 ms); fails after `ms`.
export async function until(condition, ms = 5000) {
  for (const end = Date.now() + ms; !condition(); await sleep(10)) {
    if (Date.now() > end) throw new Error(`not so after ${ms} ms: ${condition}`);
  }
}
