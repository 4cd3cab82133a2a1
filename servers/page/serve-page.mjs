// Serves a folder of static files on 127.0.0.1 and prints the address. The
// handler (staticFiles) is what any server of the page uses: it compresses
// (brotli, or gzip) what can be compressed, lets browsers keep files whose
// names carry their content's hash for a year, and has them ask again, by
// ETag, for the others (the page, its service worker, its manifest).
// Usage: node servers/page/serve-page.mjs DIR [PORT] (0, the default, picks a free port).
import {createHash} from 'node:crypto';
import {createServer} from 'node:http';
import {readdir, readFile, stat} from 'node:fs/promises';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};
const compressible = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.svg', '.webmanifest', '.txt']);
// A name as the page's build stamps it: NAME.HASH.EXT, twelve hex digits.
const hashedName = /\.[0-9a-f]{12}\.[a-z]+$/;

const encode = {
  br: body => brotliCompressSync(body, {params: {[constants.BROTLI_PARAM_QUALITY]: 11,
                                                 [constants.BROTLI_PARAM_SIZE_HINT]: body.length}}),
  gzip: body => gzipSync(body, {level: 9}),
};

// A request handler for the files below `folder`: resolves true when it
// answered, false when the request is not for a file there (another
// handler's, or a 404). GET and HEAD only.
export function staticFiles(folder) {
  const root = resolve(folder);
  const kept = new Map();  // path: {mtimeMs, size, body, etag, encoded: {br, gzip}}
  async function load(file) {
    const info = await stat(file);
    if (!info.isFile()) return null;
    const known = kept.get(file);
    if (known && known.mtimeMs === info.mtimeMs && known.size === info.size) return known;
    const body = await readFile(file);
    const entry = {mtimeMs: info.mtimeMs, size: info.size, body, encoded: {},
                   etag: `"${createHash('sha256').update(body).digest('base64url').slice(0, 22)}"`};
    kept.set(file, entry);
    return entry;
  }
  const answer = async (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') return false;
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      response.writeHead(400).end();  // a malformed escape: thrown, it would end the server
      return true;
    }
    const file = join(root, normalize(path.endsWith('/') ? path + 'index.html' : path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return true;
    }
    let entry;
    try {
      entry = await load(file);
    } catch {
      entry = null;
    }
    if (!entry) return false;
    const extension = extname(file);
    const headers = {
      'Content-Type': types[extension] || 'application/octet-stream',
      'Cache-Control': hashedName.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      'ETag': entry.etag,
    };
    if (request.headers['if-none-match'] === entry.etag) {
      response.writeHead(304, headers).end();
      return true;
    }
    let body = entry.body;
    if (compressible.has(extension)) {
      headers['Vary'] = 'Accept-Encoding';
      const accepted = String(request.headers['accept-encoding'] || '');
      const coding = ['br', 'gzip'].find(name => new RegExp(`\\b${name}\\b`).test(accepted));
      if (coding) {
        entry.encoded[coding] ??= encode[coding](entry.body);
        body = entry.encoded[coding];
        headers['Content-Encoding'] = coding;
      }
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
    return true;
  };
  // Compresses every file ahead: brotli at its best takes about a second for
  // the program, which a player's first load would otherwise wait for.
  answer.warm = async () => {
    for (const name of await readdir(root, {recursive: true})) {
      const entry = compressible.has(extname(name)) ? await load(join(root, name)).catch(() => null) : null;
      if (!entry) continue;
      for (const coding of Object.keys(encode)) entry.encoded[coding] ??= encode[coding](entry.body);
    }
  };
  return answer;
}

// Resolves with the server once it listens on `host` (an address); its URL
// is server.url. `options` are http.createServer's.
export async function serve(folder, port = 0, host = '127.0.0.1', options = {}) {
  const files = staticFiles(folder);
  await files.warm();
  const server = createServer(options, async (request, response) => {
    if (!await files(request, response)) response.writeHead(404).end();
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
    console.error('usage: node servers/page/serve-page.mjs DIR [PORT]');
    process.exit(2);
  }
  // A port in use gives way to any free one.
  const server = await serve(folder, Number(port || 0)).catch(() => serve(folder, 0));
  console.log(`ZoltBikes is served at ${server.url} (Ctrl+C stops it)`);
}
