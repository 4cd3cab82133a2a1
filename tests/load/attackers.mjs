// An attacker of the lobby, as a process of its own (each process may hold
// only so many descriptors): COUNT sockets from ADDRESSES loopback
// addresses (127.B.C.D from 127.20.0.1 on, FIRST the first one's index), each
// reopened a second after it is closed, until SECONDS have passed.
// KIND: websockets (idle WebSockets that answer pings), half-open (requests
// whose head never ends), rooms (WebSockets that each make a room).
// Prints one JSON line a second: {held, opened, closed}.
// Usage: node attackers.mjs KIND URL COUNT ADDRESSES FIRST SECONDS
import {connect} from 'node:net';

const [kind, url, count, addresses, first, seconds] = process.argv.slice(2);
const {hostname, port} = new URL(url);
const address = index => {
  const n = Number(first) + (index % Number(addresses));
  return `127.${20 + Math.floor(n / 62500)}.${Math.floor(n / 250) % 250}.${1 + (n % 250)}`;
};
const upgrade = `GET /lobby HTTP/1.1\r\nHost: ${hostname}:${port}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n` +
                'Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n';
// A masked client text frame of `text` (short), and an empty masked pong.
const frame = text => Buffer.concat([Buffer.from([0x81, 0x80 | text.length, 0, 0, 0, 0]), Buffer.from(text)]);
const pong = Buffer.from([0x8a, 0x80, 0, 0, 0, 0]);
const create = frame(JSON.stringify({type: 'create', version: 1, kind: 'browser'}));

const figures = {held: 0, opened: 0, closed: 0};
let stopping = false;
const sockets = new Set();

function open(index) {
  if (stopping) return;
  const socket = connect({host: hostname, port: Number(port), localAddress: address(index)});
  sockets.add(socket);
  let upgraded = false;
  let connected = false;
  socket.on('connect', () => {
    connected = true;
    figures.opened++;
    figures.held++;
    socket.write(kind === 'half-open' ? `GET / HTTP/1.1\r\nHost: ${hostname}\r\nX-Slow: ` : upgrade);
  });
  socket.on('data', data => {
    if (!upgraded && data.toString('latin1').startsWith('HTTP/1.1 101')) {
      upgraded = true;
      if (kind === 'rooms') socket.write(create);
    } else if (upgraded && data.includes(0x89)) {
      socket.write(pong);
    }
  });
  socket.on('error', () => {});
  socket.on('close', () => {
    sockets.delete(socket);
    if (connected) figures.held--;
    figures.closed++;
    setTimeout(() => open(index), 1000);
  });
}

for (let index = 0; index < Number(count); index++) open(index);
const report = setInterval(() => console.log(JSON.stringify(figures)), 1000);
setTimeout(() => {
  stopping = true;
  clearInterval(report);
  for (const socket of sockets) socket.destroy();
  console.log(JSON.stringify(figures));
}, Number(seconds) * 1000);
