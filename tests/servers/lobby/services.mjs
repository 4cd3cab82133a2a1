// The real services the lobby's tests start for themselves, each on free
// ports of 127.0.0.1 with its files in a fresh folder: redis-server, and
// coturn's turnserver as the relay the deployment sets up.
import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {createServer} from 'node:net';
import {createSocket} from 'node:dgram';
import {randomBytes} from 'node:crypto';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');

// A port free for TCP and UDP both, as turnserver takes one for both.
export async function freePort() {
  for (;;) {
    const port = await new Promise((done, fail) => {
      const server = createServer();
      server.once('error', fail);
      server.listen(0, '127.0.0.1', () => {
        const {port: taken} = server.address();
        server.close(() => done(taken));
      });
    });
    const udpFree = await new Promise(done => {
      const socket = createSocket('udp4');
      socket.once('error', () => done(false));
      socket.bind(port, '127.0.0.1', () => socket.close(() => done(true)));
    });
    if (udpFree) return port;
  }
}

// A lobby as a process of its own (node servers/lobby/lobby.mjs) serving
// the page in `page` on a free port, with the options `more`.
export const lobbyProcess = ([page, ...more]) =>
  runLobby(process.execPath, [join(root, 'servers/lobby/lobby.mjs'), '--page', page, '--port', '0', ...more]);

// A lobby started by `command` with `args` (and `env`): {url, child,
// said(pattern): the first group of what it prints once that matches,
// output(): all it printed, stop()}.
export async function runLobby(command, args, env = process.env) {
  const child = spawn(command, args, {stdio: ['ignore', 'pipe', 'pipe'], env});
  child.stderr.pipe(process.stderr);
  let output = '';
  for (const stream of [child.stdout, child.stderr]) {
    stream.on('data', data => {
      output += data;
    });
  }
  const said = pattern => new Promise((done, fail) => {
    const look = () => {
      const found = output.match(pattern);
      if (!found) return false;
      child.stdout.off('data', look);
      done(found[1]);
      return true;
    };
    if (look()) return;
    child.stdout.on('data', look);
    child.once('exit', code => fail(new Error(`the lobby ended with ${code}: ${output}`)));
  });
  const url = await said(/served at (\S+)[^]*lobby: rooms/);
  return {
    url,
    child,
    said,
    output: () => output,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill();
        await new Promise(done => child.once('exit', done));
      }
    },
  };
}

// Starts `command` and resolves once its output says `ready`; stop() ends it.
async function startService(command, args, folder, ready) {
  const child = spawn(command, args, {stdio: ['ignore', 'pipe', 'pipe']});
  const output = {text: ''};
  for (const stream of [child.stdout, child.stderr]) stream.on('data', data => {
    output.text += data;
  });
  await new Promise((done, fail) => {
    const look = () => {
      if (ready.test(output.text)) done();
    };
    child.stdout.on('data', look);
    child.stderr.on('data', look);
    child.once('exit', code => fail(new Error(`${command} ended with ${code}: ${output.text}`)));
  });
  return {
    output,
    child,
    async stop() {
      if (child.exitCode === null) {
        child.kill();
        await new Promise(done => child.once('exit', done));
      }
      rmSync(folder, {recursive: true, force: true});
    },
  };
}

// A redis-server that saves nothing (with the settings of `config`, a
// file, when given); its URL in `url`. pause() stops it answering
// (SIGSTOP), resume() lets it go on; restart() stops it and resolves with a
// new one on its port, empty.
export async function startRedis(port, config) {
  port ??= await freePort();
  const folder = mkdtempSync(join(tmpdir(), 'zolt-redis-'));
  const service = await startService('redis-server', [...(config ? [config] : []), '--port', String(port),
                                                      '--bind', '127.0.0.1', '--save', '', '--appendonly', 'no',
                                                      '--dir', folder],
                                     folder, /Ready to accept connections/);
  return {
    ...service,
    url: `redis://127.0.0.1:${port}`,
    pause: () => service.child.kill('SIGSTOP'),
    resume: () => service.child.kill('SIGCONT'),
    stop() {
      service.child.kill('SIGCONT');  // a paused one ends only once it goes on
      return service.stop();
    },
    async restart() {
      await service.stop();
      return startRedis(port, config);
    },
  };
}

// coturn as deploy/turnserver.conf sets it up, on loopback: it listens on
// 127.0.0.1 and relays from `relayAddress`, which stands for the relay's
// public address and so is the one loopback peer allowed (as the players'
// relayed candidates are, when both go through it). `lobbyOptions` make a
// lobby hand each room its own credentials for it, relayed only. relayed()
// adds up the bytes its closed sessions reported, both ways; with `redis`
// (a URL) it reports them there too.
export async function startTurn({redis} = {}) {
  const port = await freePort();
  const folder = mkdtempSync(join(tmpdir(), 'zolt-turn-'));
  const secret = randomBytes(24).toString('base64');
  const relayAddress = '127.0.0.2';
  const service = await startService('turnserver', [
    '-c', join(root, 'deploy/turnserver.conf'), '--listening-ip=127.0.0.1', `--relay-ip=${relayAddress}`,
    `--listening-port=${port}`, `--static-auth-secret=${secret}`, '--no-tls', '--no-dtls',
    // Loopback peers at all (the test's relay lives there), then only the relay's own.
    '--allow-loopback-peers', `--allowed-peer-ip=${relayAddress}`,
    `--pidfile=${join(folder, 'turnserver.pid')}`, `--db=${join(folder, 'turndb')}`, '--verbose',
    // What each allocation carried to the test's Redis, if any (else nowhere).
    `--redis-statsdb=${redis ? `ip=127.0.0.1 port=${new URL(redis).port} dbname=0` : ''}`,
  ], folder, /Total General servers/);
  const urls = [`turn:127.0.0.1:${port}?transport=udp`];
  return {
    ...service,
    port,
    relayAddress,
    secret,
    lobbyOptions: {turn: {urls, secret}, ice: {iceServers: [], iceTransportPolicy: 'relay'}},
    relayed() {
      let bytes = 0;
      let sessions = 0;
      for (const [, received, sent] of service.output.text.matchAll(/usage: .*?rb=(\d+), .*?sb=(\d+)/g)) {
        bytes += Number(received) + Number(sent);
        sessions += 1;
      }
      return {bytes, sessions};
    },
  };
}
