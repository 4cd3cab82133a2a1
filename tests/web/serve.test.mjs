// The static server of ./play.sh --web: only the folder's files, and no
// request can end it.
import assert from 'node:assert/strict';
import {mkdtempSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';
import {serve} from '../../tools/serve-web.mjs';

test('the server answers bad and outside paths and goes on serving', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'zolt-serve-'));
  writeFileSync(join(folder, 'index.html'), 'page');
  const server = await serve(folder);
  try {
    const status = async path => (await fetch(server.url.slice(0, -1) + path)).status;
    assert.equal(await status('/%E0%A4%A'), 400);
    assert.equal(await status('/..%2f..%2fetc%2fpasswd'), 404);
    assert.equal(await status('/missing.js'), 404);
    assert.equal(await status('/'), 200);
  } finally {
    server.close();
  }
});
