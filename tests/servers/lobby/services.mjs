// The real services the lobby's tests start for themselves, each on free
// ports of 127.0.0.1 with its files in a fresh folder: redis-server, and
// coturn's turnserver as a TURN relay that counts what it relays.
import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {createServer} from 'node:net';
import {createSocket} from 'node:dgram';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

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
    async stop() {
      if (child.exitCode === null) {
        child.kill();
        await new Promise(done => child.once('exit', done));
      }
      rmSync(folder, {recursive: true, force: true});
    },
  };
}

// A redis-server that saves nothing; its URL in `url`.
export async function startRedis() {
  const port = await freePort();
  const folder = mkdtempSync(join(tmpdir(), 'zolt-redis-'));
  const service = await startService('redis-server', ['--port', String(port), '--bind', '127.0.0.1', '--save', '',
                                                      '--appendonly', 'no', '--dir', folder],
                                     folder, /Ready to accept connections/);
  return {...service, url: `redis://127.0.0.1:${port}`};
}

// A TURN relay with one user; `ice` is what the lobby hands the pages to
// go through it alone. relayed() adds up the bytes its closed sessions
// reported, both ways.
export async function startTurn() {
  const port = await freePort();
  const folder = mkdtempSync(join(tmpdir(), 'zolt-turn-'));
  const service = await startService('turnserver', [
    '-n', '--listening-ip=127.0.0.1', '--relay-ip=127.0.0.1', `--listening-port=${port}`, '--user=zolt:relay-secret',
    '--realm=zoltbikes', '--lt-cred-mech', '--no-tls', '--no-dtls', '--allow-loopback-peers', '--no-cli',
    `--pidfile=${join(folder, 'turnserver.pid')}`, `--db=${join(folder, 'turndb')}`, '--log-file=stdout',
    '--simple-log', '--verbose',
  ], folder, /Total General servers/);
  return {
    ...service,
    ice: {iceServers: [{urls: `turn:127.0.0.1:${port}?transport=udp`, username: 'zolt', credential: 'relay-secret'}],
          iceTransportPolicy: 'relay'},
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
