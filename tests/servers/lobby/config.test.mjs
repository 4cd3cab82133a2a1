// The lobby's settings: the file, then the environment, then the command
// line, each over the one before; the TURN secret read from its file; an
// unknown or ill-typed setting an error rather than a silent default.
import assert from 'node:assert/strict';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';
import {readSettings} from '../../../servers/lobby/config.mjs';

test('file, environment, command line: each over the one before', () => {
  const folder = mkdtempSync(join(tmpdir(), 'zolt-config-'));
  try {
    writeFileSync(join(folder, 'secret'), 'shared-with-coturn\n');
    const file = join(folder, 'lobby.json');
    writeFileSync(file, JSON.stringify({port: 8001, redis: 'redis://file', names: ['play.example.org'],
                                        turnUrls: ['turn:relay.example.org:3478'], turnSecretFile: join(folder, 'secret'),
                                        limits: {rooms: 500}}));
    const settings = readSettings(['--config', file, '--port', '8002', '--name', 'a.example,b.example'],
                                  {ZOLT_LOBBY_REDIS: 'redis://env', ZOLT_WEB_PORT: '9000'});
    assert.equal(settings.port, 8002);
    assert.equal(settings.redis, 'redis://env');
    assert.deepEqual(settings.names, ['a.example', 'b.example']);
    assert.deepEqual(settings.limits, {rooms: 500});
    assert.deepEqual(settings.turn, {urls: ['turn:relay.example.org:3478'], secret: 'shared-with-coturn'});
    assert.deepEqual(settings.ice, {iceServers: [], iceTransportPolicy: 'all'});

    const refusals = [
      [{bogus: 1}, /no setting is called bogus/], [{limits: {room: 1}}, /no limit is called room/],
      [{limits: {rooms: 'many'}}, /limits.rooms: a number/], [{port: 70000}, /not a port/],
      [{icePolicy: 'direct'}, /icePolicy/], [{turnUrls: ['turn:x']}, /turnSecretFile/],
    ];
    for (const [written, error] of refusals) {
      writeFileSync(file, JSON.stringify(written));
      assert.throws(() => readSettings(['--config', file], {}), error, JSON.stringify(written));
    }
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
});
