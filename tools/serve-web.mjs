// Serves a folder of static files on 127.0.0.1 and prints the address.
// Usage: node tools/serve-web.mjs DIR [PORT] (0, the default, picks a free port).
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {extname, join, normalize, resolve} from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

// Resolves with the server once it listens on `host` (an address); its URL
// is server.url.
export function serve(folder, port = 0, host = '127.0.0.1') {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      response.writeHead(400).end();  // a malformed escape: thrown, it would end the server
      return;
    }
    const file = join(root, normalize(path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {'Content-Type': types[extname(file)] || 'application/octet-stream',
                               'Cache-Control': 'no-store'});
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const name = host.includes(':') ? `[${host}]` : host;
      server.url = `http://${name}:${server.address().port}/`;
      done(server);
    });
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node tools/serve-web.mjs DIR [PORT]');
    process.exit(2);
  }
  // A port in use gives way to any free one.
  const server = await serve(folder, Number(port || 0)).catch(() => serve(folder, 0));
  console.log(`ZoltBikes is served at ${server.url} (Ctrl+C stops it)`);
}
