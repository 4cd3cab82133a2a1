// What an operator watches, on an address of its own (never the players'):
// GET /metrics in Prometheus's text format, GET /health ("ok", or 503 and
// why while the rooms' store cannot be reached).
import {readdirSync} from 'node:fs';
import {createServer} from 'node:http';

const line = (name, value, labels = '') => `${name}${labels} ${value}`;
const escape = text => String(text).replace(/\\/g, '\\\\').replace(/"/g, '\\"').replace(/\n/g, '\\n');

function openDescriptors() {
  try {
    return readdirSync('/proc/self/fd').length;
  } catch {
    return 0;
  }
}

// The text of /metrics for `running` (what startLobby resolves with).
export function metricsText({lobby, budgets, descriptors}) {
  const stats = lobby.stats();
  const families = [
    ['zolt_lobby_connections', 'gauge', 'Lobby connections open (pages and desktops)', stats.open],
    ['zolt_lobby_sockets', 'gauge', 'TCP sockets held by the HTTP server', budgets.sockets.size],
    ['zolt_lobby_half_open_requests', 'gauge', 'Sockets whose request head is not all here yet', budgets.halfOpen.size],
    ['zolt_lobby_rooms', 'gauge', 'Rooms this process made that are open', stats.roomsHere],
    ['zolt_lobby_rooms_waiting', 'gauge', 'Rooms waiting for their player 2', stats.waiting],
    ['zolt_lobby_connections_opened_total', 'counter', 'Lobby connections opened', stats.connections],
    ['zolt_lobby_rooms_created_total', 'counter', 'Rooms made', stats.created],
    ['zolt_lobby_rooms_joined_total', 'counter', 'Rooms joined by their player 2', stats.joined],
    ['zolt_lobby_signals_passed_total', 'counter', 'Signaling messages passed between players', stats.passedOn],
    ['zolt_turn_relayed_bytes_total', 'counter',
     'Bytes between coturn and the players it relays, as it reports them through Redis (each process the same)',
     lobby.rooms.relayedBytes],
    ['zolt_lobby_descriptor_limit', 'gauge', 'Descriptors the process may open', descriptors.soft],
    ['process_open_fds', 'gauge', 'Open file descriptors', openDescriptors()],
    ['process_resident_memory_bytes', 'gauge', 'Resident memory size in bytes', process.memoryUsage.rss()],
    ['process_cpu_seconds_total', 'counter', 'User and system CPU time spent in seconds',
     (process.cpuUsage().user + process.cpuUsage().system) / 1e6],
  ];
  const out = [];
  for (const [name, type, help, value] of families) {
    out.push(`# HELP ${name} ${help}`, `# TYPE ${name} ${type}`, line(name, value));
  }
  const dropped = {malformed: stats.malformed, oversized: stats.oversized, flooded: stats.flooded,
                   'out-of-place': stats.outOfPlace};
  out.push('# HELP zolt_lobby_dropped_messages_total Client messages dropped, by reason',
           '# TYPE zolt_lobby_dropped_messages_total counter');
  for (const [reason, value] of Object.entries(dropped)) {
    out.push(line('zolt_lobby_dropped_messages_total', value, `{reason="${reason}"}`));
  }
  out.push('# HELP zolt_lobby_refused_total Whatever the lobby refused or closed, by reason',
           '# TYPE zolt_lobby_refused_total counter');
  for (const [reason, value] of Object.entries(stats.refused).sort()) {
    out.push(line('zolt_lobby_refused_total', value, `{reason="${escape(reason)}"}`));
  }
  return `${out.join('\n')}\n`;
}

// Listens on `address` ("HOST:PORT"); resolves with the server, its URL in
// server.url.
export function serveMetrics(address, running) {
  const at = address.lastIndexOf(':');
  const host = address.slice(0, at).replace(/^\[|\]$/g, '');
  const server = createServer(async (request, response) => {
    const path = request.url.split('?')[0];
    if (request.method !== 'GET') return response.writeHead(405).end();
    if (path === '/metrics') {
      return response.writeHead(200, {'Content-Type': 'text/plain; version=0.0.4; charset=utf-8'})
          .end(metricsText(running));
    }
    if (path === '/health') {
      const trouble = await running.lobby.rooms.trouble();
      return response.writeHead(trouble ? 503 : 200, {'Content-Type': 'text/plain; charset=utf-8'})
          .end(trouble ? `${trouble}\n` : 'ok\n');
    }
    response.writeHead(404).end();
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(Number(address.slice(at + 1)), host, () => {
      server.url = `http://${host.includes(':') ? `[${host}]` : host}:${server.address().port}/`;
      done(server);
    });
  });
}
