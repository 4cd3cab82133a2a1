// The HTTP server's sockets under budgets, before any request is read: so
// many per address and in all (below the descriptors the process may
// open), and of those, so many still sending their request's head, each
// for a few seconds at most. A socket of a trusted proxy is the proxy's to
// limit.
import {Budget, addressKeys} from './budgets.mjs';

// The options for http.createServer that go with guard(): Node checks its
// header and request timeouts this often.
export const serverOptions = {connectionsCheckingInterval: 1000};

// limits: socketsPerAddress, sockets, halfOpenPerAddress, halfOpen,
// headersSeconds, requestSeconds; count(reason) hears each refusal;
// trusted: a Set of proxy addresses.
export function guard(server, {limits, count, trusted = new Set()}) {
  server.headersTimeout = limits.headersSeconds * 1000;
  server.requestTimeout = limits.requestSeconds * 1000;
  server.keepAliveTimeout = 5000;
  const sockets = new Budget({perAddress: limits.socketsPerAddress, total: limits.sockets});
  const halfOpen = new Budget({perAddress: limits.halfOpenPerAddress, total: limits.halfOpen});
  const headed = socket => {
    clearTimeout(socket.headTimer);
    halfOpen.remove(socket);
  };
  // A socket in a room gives way last.
  const idle = socket => !socket.lobbyConnection?.room;

  server.on('connection', socket => {
    const remote = socket.remoteAddress || '';
    if (trusted.has(remote)) return;
    const keys = addressKeys(remote);
    for (const [budget, name] of [[sockets, 'sockets'], [halfOpen, 'half-open']]) {
      const {refused, gives} = budget.take(socket, keys, idle);
      if (refused) {
        count(`${name}-${refused}`);
        sockets.remove(socket);
        socket.destroy();
        return;
      }
      if (gives) {
        count(`${name}-gave-way`);
        gives.destroy();
      }
    }
    socket.headTimer = setTimeout(() => {
      count('slow-headers');
      socket.destroy();
    }, limits.headersSeconds * 1000);
    socket.once('close', () => {
      clearTimeout(socket.headTimer);
      sockets.remove(socket);
      halfOpen.remove(socket);
    });
  });
  // Node's own refusals (a malformed head, a request past its time), counted.
  server.on('clientError', (error, socket) => {
    if (error.code === 'ECONNRESET' || !socket.writable) return socket.destroy();
    const slow = error.code === 'ERR_HTTP_REQUEST_TIMEOUT';
    count(slow ? 'slow-request' : 'malformed-request');
    socket.end(`HTTP/1.1 ${slow ? '408 Request Timeout' : '400 Bad Request'}\r\nConnection: close\r\n\r\n`);
  });
  server.on('request', request => headed(request.socket));
  server.on('upgrade', request => headed(request.socket));
  return {sockets, halfOpen};
}
