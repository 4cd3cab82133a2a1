// Who may open a lobby connection: the path, the page's origin and the
// name the browser reached the lobby by, and the address the limits count.
import {isIP} from 'node:net';

// The host name of a Host header ("name:port", "[v6]:port").
function hostName(host = '') {
  const bracketed = host.match(/^\[([^\]]*)\]/);
  return (bracketed ? bracketed[1] : host.replace(/:\d*$/, '')).toLowerCase();
}

// A page may reach the lobby by an address, by localhost, or by one of
// `names`; any other name is one that somebody's DNS points here (DNS
// rebinding), however well its Origin matches it.
export function hostAllowed(host, names) {
  const name = hostName(host);
  return isIP(name) !== 0 || name === 'localhost' || names.has(name);
}

// [status, words, reason] for an upgrade to refuse, or null. No Origin: a
// program, not a page of another site.
export function upgradeRefusal(request, {names, origins}) {
  let path;
  try {
    path = new URL(request.url, 'http://lobby').pathname;
  } catch {
    return [400, 'Bad Request', 'upgrade-malformed'];
  }
  if (path !== '/lobby') return [404, 'Not Found', 'upgrade-path'];
  const {origin, host} = request.headers;
  if (origin === undefined) return null;
  if (!hostAllowed(host, names)) return [403, 'Forbidden', 'upgrade-host'];
  const own = origin === `http://${host}` || origin === `https://${host}`;
  return own || origins.has(origin) ? null : [403, 'Forbidden', 'upgrade-origin'];
}

// The client's address: the socket's, or what a trusted proxy says it is
// (the last address of X-Forwarded-For, the one the proxy itself added).
export function clientAddress(request, trusted) {
  const remote = request.socket.remoteAddress || '';
  const forwarded = request.headers['x-forwarded-for'];
  if (!trusted.has(remote) || typeof forwarded !== 'string') return remote;
  return forwarded.split(',').pop().trim() || remote;
}
