// The deployment brought up from deploy/ as an operator would, on free
// ports of loopback: Redis with deploy/redis.conf, coturn with
// deploy/turnserver.conf, two lobby processes run as
// zoltbikes-lobby@.service runs them (its ExecStart, with a lobby.json made
// from deploy/lobby.json), and Caddy with deploy/Caddyfile in front, over
// HTTPS. Two pages play a whole match through it, relayed by coturn; the
// lobbies' metrics are read before and after, and their logs hold no
// secret. (Not as systemd services: no systemd runs here, so the same
// command lines run as the test's own processes.)
import assert from 'node:assert/strict';
import {execFileSync, spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {get} from 'node:https';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {test} from 'node:test';
import {freePort, runLobby, startRedis, startTurn} from '../servers/lobby/services.mjs';
import {root, waitUntil, webBuild} from './browser.mjs';
import {meet, playWholeMatch, twoBrowsers} from './friend_support.mjs';

const deploy = name => join(root, 'deploy', name);

// A process's CPU time (user and system, in ms) and resident memory (KiB).
function processCost(pid) {
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  const rss = readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/)[1];
  return {cpuMs: (Number(fields[11]) + Number(fields[12])) * 10, rssKiB: Number(rss)};
}

// The unit's command line for instance `instance`, with the operator's
// paths and ports taken as `places` says.
function execStart(unit, places) {
  const line = readFileSync(unit, 'utf8').match(/^ExecStart=(.*)$/m)[1];
  const words = line.split(/\s+/).map(word => Object.entries(places).reduce((text, [from, to]) => text.replaceAll(from, to), word));
  return {command: words[0], args: words.slice(1)};
}

// GET over HTTPS, trusting Caddy's own authority: {status, body}.
const fetchInsecure = url => new Promise((done, fail) => {
  get(url, {rejectUnauthorized: false}, response => {
    let body = '';
    response.on('data', data => {
      body += data;
    });
    response.on('end', () => done({status: response.statusCode, body}));
  }).on('error', fail);
});

async function metrics(url) {
  const text = await (await fetch(`${url}metrics`)).text();
  const value = name => Number(text.match(new RegExp(`^${name} (\\S+)$`, 'm'))[1]);
  return {created: value('zolt_lobby_rooms_created_total'), joined: value('zolt_lobby_rooms_joined_total'),
          opened: value('zolt_lobby_connections_opened_total'), signals: value('zolt_lobby_signals_passed_total'),
          relayed: value('zolt_turn_relayed_bytes_total'), text};
}

test('the deployment over HTTPS: Caddy, two lobby processes, Redis and coturn; a whole match through it', async t => {
  try {
    execFileSync('systemd-analyze', ['verify', deploy('zoltbikes-lobby@.service')], {stdio: 'pipe'});
  } catch (error) {
    if (error.code !== 'ENOENT') assert.fail(`the lobby's unit: ${error.stderr}`);
  }
  const folder = mkdtempSync(join(tmpdir(), 'zolt-deploy-'));
  const running = [];
  const browsers = await twoBrowsers(['--ignore-certificate-errors']);
  try {
    const redis = await startRedis(undefined, deploy('redis.conf'));
    running.push(redis);
    const turn = await startTurn({redis: redis.url});
    running.push(turn);
    writeFileSync(join(folder, 'turn-secret'), `${turn.secret}\n`);
    const settings = JSON.parse(readFileSync(deploy('lobby.json'), 'utf8'));
    writeFileSync(join(folder, 'lobby.json'), JSON.stringify({
      ...settings, page: join(webBuild, 'page'), redis: redis.url, names: ['localhost'], iceServers: [],
      icePolicy: 'relay', turnUrls: turn.lobbyOptions.turn.urls,
    }));
    const lobbies = [];
    for (const instance of ['1', '2']) {
      const [port, metricsPort] = [await freePort(), await freePort()];
      const {command, args} = execStart(deploy('zoltbikes-lobby@.service'), {
        '800%i': port, '910%i': metricsPort, '%d': folder, '/etc/zoltbikes': folder, '/opt/zoltbikes': root,
        '/usr/bin/node': process.execPath,
      });
      const lobby = await runLobby(command, args);
      running.push(lobby);
      lobby.metricsUrl = await lobby.said(/metrics at (\S+)metrics/);
      lobbies.push(lobby);
    }
    const httpsPort = await freePort();
    const caddy = spawn('caddy', ['run', '--environ', '--config', deploy('Caddyfile')], {
      stdio: ['ignore', 'pipe', 'pipe'],
      env: {...process.env, HOME: folder, XDG_DATA_HOME: folder, XDG_CONFIG_HOME: folder, ZOLT_CADDY_ADMIN: 'off',
            ZOLT_HTTP_PORT: String(await freePort()), ZOLT_HTTPS_PORT: String(httpsPort), ZOLT_TLS: 'internal',
            ZOLT_CADDY_OPTIONS: 'skip_install_trust', ZOLT_SITE: `localhost:${httpsPort}`,
            ZOLT_LOBBIES: lobbies.map(lobby => new URL(lobby.url).host).join(' ')},
    });
    let caddyLog = '';
    for (const stream of [caddy.stdout, caddy.stderr]) stream.on('data', data => {
      caddyLog += data;
    });
    running.push({stop: () => new Promise(done => {
      if (caddy.exitCode !== null) return done();
      caddy.once('exit', done);
      caddy.kill();
    })});
    const site = `https://localhost:${httpsPort}/`;
    assert.ok(await waitUntil(async () => (await fetchInsecure(site).catch(() => ({}))).status === 200, 20000),
              `Caddy does not serve the page: ${caddyLog.slice(-2000)}`);

    for (const lobby of lobbies) assert.equal(await (await fetch(`${lobby.metricsUrl}health`)).text(), 'ok\n');
    const before = await Promise.all(lobbies.map(lobby => metrics(lobby.metricsUrl)));
    const relayBefore = processCost(turn.child.pid);
    const {one, two, connectMs} = await meet(browsers.browsers, [site, site], 'test');
    const figures = await playWholeMatch(one, two);
    const relayAfter = processCost(turn.child.pid);
    for (const {types} of figures) assert.ok(types.length && types.every(type => type === 'relay'), types.join());
    const credentials = await one.page.evaluate(() => window.zoltFriend.connection.getConfiguration().iceServers
        .map(server => server.credential));
    const room = await one.page.evaluate(() => window.zoltFriend.state.room);
    await Promise.all([one.page.close(), two.page.close()]);
    // coturn reports its allocations' bytes with the players through Redis
    // as it logs them (its log has the bytes with the peers besides).
    const reported = async () => (await metrics(lobbies[0].metricsUrl)).relayed >= 0.4 * turn.relayed().bytes;
    assert.ok(await waitUntil(reported, 20000),
              `the metrics miss coturn's relayed bytes (its log: ${JSON.stringify(turn.relayed())})`);
    const after = await Promise.all(lobbies.map(lobby => metrics(lobby.metricsUrl)));
    const added = name => after.reduce((sum, each, index) => sum + each[name] - before[index][name], 0);
    assert.deepEqual([added('created'), added('joined')], [1, 1]);
    assert.ok(added('signals') > 0);
    // One page's connection on each lobby process: the rooms crossed between them.
    assert.deepEqual(after.map((each, index) => each.opened - before[index].opened), [1, 1]);
    t.diagnostic(`over HTTPS through Caddy: both channels open ${connectMs} ms after the link was opened; ` +
                 `connections per lobby process ${after.map((each, index) => each.opened - before[index].opened)}; ` +
                 `${figures.map(figure => figure.text).join('; ')}; coturn: ` +
                 `${relayAfter.cpuMs - relayBefore.cpuMs} ms of CPU for the ${figures.seconds.toFixed(1)} s match, ` +
                 `${relayBefore.rssKiB} KiB resident before, ${relayAfter.rssKiB} KiB during; relayed bytes in the ` +
                 `metrics ${after.map(each => each.relayed)}, in coturn's log ${turn.relayed().bytes}`);

    // Nothing a player must keep to themselves in any log.
    const logs = [...lobbies.map(lobby => lobby.output()), caddyLog, turn.output.text];
    assert.ok(credentials.length && credentials.every(Boolean));
    for (const [index, log] of logs.entries()) {
      for (const secret of [turn.secret, ...credentials]) assert.ok(!log.includes(secret), `log ${index}: a credential`);
    }
    for (const lobby of lobbies) assert.ok(!lobby.output().includes(room), 'a lobby logs a room code');
  } finally {
    await browsers.close();
    for (const each of running.reverse()) await each.stop();
    rmSync(folder, {recursive: true, force: true});
  }
});
