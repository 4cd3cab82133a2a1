// The lobby's program: the page and the lobby on one HTTP server.
// Usage: node servers/lobby/lobby.mjs [options], options and their
// environment variables in `usage` below.
import {randomBytes} from 'node:crypto';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {parseArgs} from 'node:util';
import {serve} from '../page/serve-page.mjs';
import {MemoryRooms, RedisRooms} from './rooms.mjs';
import {Desktops} from './desktops.mjs';
import {Lobby} from './service.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

const usage = `usage: node servers/lobby/lobby.mjs [options]
  --page DIR          the page's files (build/web/page)
  --host ADDRESS      the address to listen on (ZOLT_WEB_HOST; 127.0.0.1)
  --port PORT         the port (ZOLT_WEB_PORT; 8000, or a free one if taken; 0: a free one)
  --udp-port PORT     the desktops' UDP port (ZOLT_LOBBY_UDP_PORT; the number of the HTTP port; 0: a free one)
  --redis URL         share rooms with other lobby processes through Redis (ZOLT_LOBBY_REDIS)
  --origin ORIGIN     a page origin allowed besides the lobby's own, repeatable (ZOLT_LOBBY_ORIGINS, comma-separated)
  --ice-servers JSON  STUN and TURN servers for the players, as RTCPeerConnection takes them (ZOLT_ICE_SERVERS)
  --ice-policy all|relay  relay: only through TURN (ZOLT_ICE_POLICY)
`;

function options() {
  const env = process.env;
  const {values} = parseArgs({
    options: {
      page: {type: 'string', default: join(root, 'build/web/page')},
      host: {type: 'string', default: env.ZOLT_WEB_HOST || '127.0.0.1'},
      port: {type: 'string', default: env.ZOLT_WEB_PORT || '8000'},
      'udp-port': {type: 'string', default: env.ZOLT_LOBBY_UDP_PORT || ''},
      redis: {type: 'string', default: env.ZOLT_LOBBY_REDIS || ''},
      origin: {type: 'string', multiple: true, default: (env.ZOLT_LOBBY_ORIGINS || '').split(',').filter(Boolean)},
      'ice-servers': {type: 'string', default: env.ZOLT_ICE_SERVERS || '[]'},
      'ice-policy': {type: 'string', default: env.ZOLT_ICE_POLICY || 'all'},
      help: {type: 'boolean', default: false},
    },
  });
  const port = Number(values.port);
  if (!Number.isInteger(port) || port < 0 || port > 65535) throw new Error(`not a port: ${values.port}`);
  const udpPort = values['udp-port'] === '' ? undefined : Number(values['udp-port']);
  if (udpPort !== undefined && (!Number.isInteger(udpPort) || udpPort < 0 || udpPort > 65535)) {
    throw new Error(`not a port: ${values['udp-port']}`);
  }
  const iceServers = JSON.parse(values['ice-servers']);
  if (!Array.isArray(iceServers)) throw new Error('--ice-servers: a JSON list of servers');
  if (!['all', 'relay'].includes(values['ice-policy'])) throw new Error('--ice-policy: all or relay');
  return {...values, port, udpPort, ice: {iceServers, iceTransportPolicy: values['ice-policy']}};
}

// The page's server with the lobby on it; resolves once it listens.
// The desktops' UDP port is the HTTP port's number unless `udpPort` says.
export async function startLobby({page, host = '127.0.0.1', port = 0, udpPort, redis = '', origins = [], ice, limits}) {
  const processId = randomBytes(6).toString('base64url');
  let lobby;
  const deliver = (connection, from, message) => lobby.deliver(connection, from, message);
  const rooms = redis ? await RedisRooms.connect(redis, processId, deliver) : new MemoryRooms();
  lobby = new Lobby({rooms, processId, ice, origins, limits});
  const server = await serve(page, port, host).catch(error => {
    if (port === 0 || error.code !== 'EADDRINUSE') throw error;
    return serve(page, 0, host);  // a port in use gives way to any free one
  });
  lobby.attach(server);
  const desktops = new Desktops(lobby);
  const desktopPort = await desktops.listen(udpPort ?? server.address().port, host).catch(error => {
    if (udpPort !== undefined || error.code !== 'EADDRINUSE') throw error;
    return desktops.listen(0, host);  // as the HTTP port, a port in use gives way
  });
  return {
    lobby,
    server,
    desktops,
    desktopPort,
    url: server.url,
    async stop() {
      await desktops.close();
      await lobby.close();
      server.closeAllConnections();
      await new Promise(done => server.close(done));
    },
  };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  let given;
  try {
    given = options();
  } catch (error) {
    console.error(`lobby: ${error.message}\n${usage}`);
    process.exit(2);
  }
  if (given.help) {
    console.log(usage);
    process.exit(0);
  }
  const running = await startLobby({...given, origins: given.origin});
  console.log(`ZoltBikes is served at ${running.url} (Ctrl+C stops it)`);
  console.log(given.redis ? `lobby: rooms shared through Redis at ${given.redis}` : 'lobby: rooms in memory');
  console.log(`lobby: desktops on UDP port ${running.desktopPort}`);
  for (const signal of ['SIGINT', 'SIGTERM']) {
    process.on(signal, () => running.stop().finally(() => process.exit(0)));
  }
}
