// The lobby's program: the page and the lobby on one HTTP server.
// Usage: node servers/lobby/lobby.mjs [options], options and their
// environment variables in `usage` below.
import {randomBytes} from 'node:crypto';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {serve} from '../page/serve-page.mjs';
import {MemoryRooms, RedisRooms} from './rooms.mjs';
import {Lobby, defaultLimits} from './service.mjs';
import {guard, serverOptions} from './guard.mjs';
import {descriptorBudget} from './descriptors.mjs';
import {serveMetrics} from './metrics.mjs';
import {readSettings, usage} from './config.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

// The page's server with the lobby on it; resolves once it listens.
export async function startLobby({page, host = '127.0.0.1', port = 0, redis = '', origins = [], names = [],
                                  trustedProxies = [], ice, turn, metrics = '', limits: given = {}}) {
  const processId = randomBytes(6).toString('base64url');
  const descriptors = descriptorBudget();
  const limits = {...defaultLimits, sockets: descriptors.sockets, connections: descriptors.sockets, ...given};
  let lobby;
  const deliver = (connection, from, message) => lobby.deliver(connection, from, message);
  const rooms = redis ? await RedisRooms.connect(redis, processId, deliver) : new MemoryRooms();
  lobby = new Lobby({rooms, processId, ice, turn, origins, names, trusted: trustedProxies, limits});
  const server = await serve(page, port, host, serverOptions).catch(error => {
    if (port === 0 || error.code !== 'EADDRINUSE') throw error;
    return serve(page, 0, host, serverOptions);  // a port in use gives way to any free one
  });
  const budgets = guard(server, {limits, count: reason => lobby.count(reason), trusted: lobby.trusted});
  lobby.attach(server);
  const running = {
    lobby,
    server,
    budgets,
    descriptors,
    url: server.url,
    async stop() {
      running.metricsServer?.close();
      await lobby.close();
      server.closeAllConnections();
      await new Promise(done => server.close(done));
    },
  };
  if (metrics) {
    running.metricsServer = await serveMetrics(metrics, running);
    running.metricsUrl = running.metricsServer.url;
  }
  return running;
}

// A line a minute, when anything happened: what the lobby holds and what
// it did, never who (no address, code or credential).
function logEveryMinute(lobby) {
  let last = lobby.stats();
  setInterval(() => {
    const now = lobby.stats();
    const made = now.created - last.created;
    const joined = now.joined - last.joined;
    const refused = Object.entries(now.refused).map(([reason, count]) => [reason, count - (last.refused[reason] ?? 0)])
        .filter(([, count]) => count > 0).map(([reason, count]) => `${reason} ${count}`);
    if (made || joined || refused.length || now.open !== last.open) {
      console.log(`lobby: ${now.open} connections, ${now.waiting} rooms waiting, ${now.roomsHere} rooms; in the ` +
                  `last minute ${made} made, ${joined} joined; refused or closed: ${refused.join(', ') || 'none'}`);
    }
    last = now;
  }, 60000).unref();
}

if (import.meta.url === `file://${process.argv[1]}`) {
  let given;
  try {
    given = readSettings();
  } catch (error) {
    console.error(`lobby: ${error.message}\n${usage}`);
    process.exit(2);
  }
  if (given.help) {
    console.log(usage);
    process.exit(0);
  }
  const running = await startLobby({...given, page: given.page ?? join(root, 'build/web/page')});
  console.log(`ZoltBikes is served at ${running.url} (Ctrl+C stops it)`);
  console.log(given.redis ? `lobby: rooms shared through Redis at ${given.redis}` : 'lobby: rooms in memory');
  if (running.metricsUrl) {
    console.log(`lobby: metrics at ${running.metricsUrl}metrics, health at ${running.metricsUrl}health`);
  }
  if (given.turn) console.log(`lobby: each room gets its own credentials for ${given.turn.urls.join(', ')}`);
  logEveryMinute(running.lobby);
  // A stop that waits on a Redis already gone would never end: the service
  // manager and the tests that stop it are given at most two seconds.
  for (const signal of ['SIGINT', 'SIGTERM']) {
    process.on(signal, () => {
      setTimeout(() => process.exit(0), 2000).unref();
      running.stop().finally(() => process.exit(0));
    });
  }
}
