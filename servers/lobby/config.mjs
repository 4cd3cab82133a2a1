// The lobby's settings: a JSON file (--config, deploy/lobby.json shows
// every key), the environment, then the command line, each over the one
// before. A key the lobby does not know is an error, not a silent default.
import {readFileSync} from 'node:fs';
import {parseArgs} from 'node:util';
import {defaultLimits} from './service.mjs';

export const usage = `usage: node servers/lobby/lobby.mjs [options]
  --config FILE       settings as JSON (ZOLT_LOBBY_CONFIG; deploy/lobby.json); the options below override it
  --page DIR          the page's files (build/web/page)
  --host ADDRESS      the address to listen on (ZOLT_WEB_HOST; 127.0.0.1)
  --port PORT         the port (ZOLT_WEB_PORT; 8000, or a free one if taken; 0: a free one)
  --redis URL         share rooms with other lobby processes through Redis (ZOLT_LOBBY_REDIS)
  --name HOST         a host name players reach the lobby by, repeatable (ZOLT_LOBBY_NAMES, comma-separated)
  --origin ORIGIN     a page origin allowed besides the lobby's own, repeatable (ZOLT_LOBBY_ORIGINS, comma-separated)
  --ice-servers JSON  STUN and TURN servers for the players, as RTCPeerConnection takes them (ZOLT_ICE_SERVERS)
  --ice-policy all|relay  relay: only through TURN (ZOLT_ICE_POLICY)
  --turn-url URL      a TURN relay sharing the secret below, repeatable (ZOLT_TURN_URLS, comma-separated)
  --turn-secret-file FILE  the relay's static-auth-secret (ZOLT_TURN_SECRET_FILE)
  --metrics ADDRESS:PORT  Prometheus metrics and a health check there (ZOLT_LOBBY_METRICS)
`;

// Each setting: its command-line option, environment variable, how it is
// read from text (the command line and the environment), and its default.
const list = text => text.split(',').map(item => item.trim()).filter(Boolean);
const settings = {
  page: {option: 'page', env: 'ZOLT_LOBBY_PAGE', read: String, value: null},
  host: {option: 'host', env: 'ZOLT_WEB_HOST', read: String, value: '127.0.0.1'},
  port: {option: 'port', env: 'ZOLT_WEB_PORT', read: Number, value: 8000},
  redis: {option: 'redis', env: 'ZOLT_LOBBY_REDIS', read: String, value: ''},
  names: {option: 'name', env: 'ZOLT_LOBBY_NAMES', read: list, value: []},
  origins: {option: 'origin', env: 'ZOLT_LOBBY_ORIGINS', read: list, value: []},
  iceServers: {option: 'ice-servers', env: 'ZOLT_ICE_SERVERS', read: JSON.parse, value: []},
  icePolicy: {option: 'ice-policy', env: 'ZOLT_ICE_POLICY', read: String, value: 'all'},
  turnUrls: {option: 'turn-url', env: 'ZOLT_TURN_URLS', read: list, value: []},
  turnSecretFile: {option: 'turn-secret-file', env: 'ZOLT_TURN_SECRET_FILE', read: String, value: ''},
  metrics: {option: 'metrics', env: 'ZOLT_LOBBY_METRICS', read: String, value: ''},
  trustedProxies: {env: 'ZOLT_LOBBY_TRUSTED_PROXIES', read: list, value: []},
  limits: {value: {}},
};

const isPort = value => Number.isInteger(value) && value >= 0 && value <= 65535;
const isTexts = value => Array.isArray(value) && value.every(item => typeof item === 'string');

function check(values) {
  const fail = words => {
    throw new Error(words);
  };
  if (!isPort(values.port)) fail(`not a port: ${values.port}`);
  for (const name of ['names', 'origins', 'turnUrls', 'trustedProxies']) {
    if (!isTexts(values[name])) fail(`${name}: a list of strings`);
  }
  if (!Array.isArray(values.iceServers)) fail('iceServers: a JSON list of servers');
  if (!['all', 'relay'].includes(values.icePolicy)) fail('icePolicy: all or relay');
  if (values.metrics && !/^\[?[\w.:]+\]?:\d+$/.test(values.metrics)) {
    fail(`metrics: ADDRESS:PORT, not ${values.metrics}`);
  }
  for (const [name, value] of Object.entries(values.limits)) {
    if (!Object.hasOwn(defaultLimits, name)) fail(`limits: no limit is called ${name}`);
    if (typeof value !== 'number' || !(value >= 0)) fail(`limits.${name}: a number, not ${value}`);
  }
  if (values.turnUrls.length && !values.turnSecretFile) fail('turnUrls need turnSecretFile: the relay\'s secret');
}

// The settings from `argv` and `env`, as startLobby takes them, and `help`.
export function readSettings(argv = process.argv.slice(2), env = process.env) {
  const options = {config: {type: 'string'}, help: {type: 'boolean'}};
  for (const {option, read} of Object.values(settings)) {
    if (option) options[option] = {type: 'string', multiple: read === list};
  }
  const {values: given} = parseArgs({args: argv, options});
  const configFile = given.config ?? env.ZOLT_LOBBY_CONFIG;
  const file = configFile ? JSON.parse(readFileSync(configFile, 'utf8')) : {};
  for (const key of Object.keys(file)) {
    if (!Object.hasOwn(settings, key)) throw new Error(`${configFile}: no setting is called ${key}`);
  }
  const values = {};
  for (const [key, {option, env: variable, read, value}] of Object.entries(settings)) {
    const fromArgs = option && given[option];
    if (fromArgs !== undefined) values[key] = read === list ? fromArgs.flatMap(list) : read(fromArgs);
    else if (variable && env[variable]) values[key] = read(env[variable]);
    else values[key] = file[key] ?? value;
  }
  check(values);
  const {iceServers, icePolicy, turnUrls, turnSecretFile, ...rest} = values;
  const turn = turnUrls.length ? {urls: turnUrls, secret: readFileSync(turnSecretFile, 'utf8').trim()} : null;
  return {...rest, ice: {iceServers, iceTransportPolicy: icePolicy}, turn, help: Boolean(given.help)};
}
