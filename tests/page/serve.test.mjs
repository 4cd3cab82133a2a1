// The static server of ./play.sh --web and its handler: only the folder's
// files, no request can end it, compression, and caching by name.
import assert from 'node:assert/strict';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {request} from 'node:http';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {brotliDecompressSync, gunzipSync} from 'node:zlib';
import {after, before, test} from 'node:test';
import {serve} from '../../servers/page/serve-page.mjs';

let folder;
let server;
const page = '<!doctype html>' + 'the page '.repeat(200);
before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'zolt-serve-'));
  writeFileSync(join(folder, 'index.html'), page);
  writeFileSync(join(folder, 'zoltbikes.0123456789ab.wasm'), Buffer.alloc(4096, 7));
  server = await serve(folder);
});
after(() => {
  server.close();
  rmSync(folder, {recursive: true, force: true});
});
const get = (path, headers = {}) => fetch(server.url.slice(0, -1) + path, {headers});

test('the server answers bad and outside paths and goes on serving', async () => {
  const status = async path => (await get(path)).status;
  assert.equal(await status('/%E0%A4%A'), 400);
  assert.equal(await status('/..%2f..%2fetc%2fpasswd'), 404);
  assert.equal(await status('/missing.js'), 404);
  assert.equal(await status('/'), 200);
});

test('compressed as the browser accepts, the same bytes unpacked', async () => {
  const cases = [
    {accept: 'gzip, deflate, br', coding: 'br', unpack: brotliDecompressSync},
    {accept: 'gzip', coding: 'gzip', unpack: gunzipSync},
    {accept: 'identity', coding: null, unpack: body => body},
  ];
  for (const {accept, coding, unpack} of cases) {
    // fetch unpacks what it asked for itself: ask through node's own request.
    const response = await new Promise(done => request(server.url, {headers: {'Accept-Encoding': accept}}, done).end());
    const chunks = [];
    for await (const chunk of response) chunks.push(chunk);
    const body = Buffer.concat(chunks);
    assert.equal(response.headers['content-encoding'], coding ?? undefined, accept);
    assert.equal(unpack(body).toString(), page, accept);
    if (coding) assert.ok(body.length < page.length / 5, `${accept}: ${body.length} bytes`);
  }
});

test('hashed names are kept for a year; the others are asked again, and unchanged they cost no body', async () => {
  const hashed = await get('/zoltbikes.0123456789ab.wasm');
  assert.equal(hashed.headers.get('cache-control'), 'public, max-age=31536000, immutable');
  assert.equal(hashed.headers.get('content-type'), 'application/wasm');
  const first = await get('/');
  assert.equal(first.headers.get('cache-control'), 'no-cache');
  const again = await get('/', {'If-None-Match': first.headers.get('etag')});
  assert.equal(again.status, 304);
  assert.equal((await again.arrayBuffer()).byteLength, 0);
  writeFileSync(join(folder, 'index.html'), page + 'changed');
  const changed = await get('/', {'If-None-Match': first.headers.get('etag')});
  assert.equal(changed.status, 200);
  assert.equal(await changed.text(), page + 'changed');
});
