// The lobby under the loads a few machines' worth of addresses can put on
// it, each for a minute at most, on loopback: idle WebSockets, half-sent
// requests, waiting rooms. Meanwhile two pages (from 127.0.0.1, the
// attackers from 127.20.0.1 on) must meet and start a match within a few
// seconds. Prints the lobby process's memory and descriptors and its
// metrics (docs/lobby-capacity.md gives them).
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {readFileSync, readdirSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before, test} from 'node:test';
import {differingPixels, readScript, runNative, sleep, waitUntil} from '../page/browser.mjs';
import {lobbyProcess, meet, twoBrowsers} from '../page/friend_support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
let browsers;
let title;
before(async () => {
  browsers = await twoBrowsers();
  title = runNative(readScript('tests/flows/scripts/menu_keys.txt')).shots.title;
});
after(() => browsers.close());

// `count` attacking sockets over `addresses`, in `processes` processes
// (a process holds at most its descriptors' worth); each stops by itself
// after `seconds`. figures() adds up what they last said.
function attack(kind, url, {count, addresses, processes, seconds = 60}) {
  const part = (total, index) => Math.floor((total * (index + 1)) / processes) - Math.floor((total * index) / processes);
  const children = Array.from({length: processes}, (_, index) => {
    const args = [part(count, index), part(addresses, index), Math.floor((addresses * index) / processes), seconds];
    const child = spawn(process.execPath, [join(here, 'attackers.mjs'), kind, url, ...args.map(String)],
                        {stdio: ['ignore', 'pipe', 'inherit']});
    child.last = {held: 0, opened: 0, closed: 0};
    child.stdout.on('data', data => {
      const lines = data.toString().trim().split('\n');
      child.last = JSON.parse(lines[lines.length - 1]);
    });
    return child;
  });
  return {
    figures: () => children.reduce((sum, {last}) => ({held: sum.held + last.held, opened: sum.opened + last.opened,
                                                       closed: sum.closed + last.closed}), {held: 0, opened: 0, closed: 0}),
    stop: () => Promise.all(children.map(child => child.exitCode !== null ? null : new Promise(done => {
      child.once('exit', done);
      child.kill();
    }))),
  };
}

function processFigures(pid) {
  const rss = Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/)[1]) * 1024;
  return {rssMiB: Math.round(rss / 1048576), descriptors: readdirSync(`/proc/${pid}/fd`).length};
}

async function metrics(url) {
  const text = await (await fetch(`${url}metrics`)).text();
  const value = name => Number(text.match(new RegExp(`^${name} (\\S+)$`, 'm'))?.[1] ?? NaN);
  const refused = Object.fromEntries([...text.matchAll(/^zolt_lobby_refused_total\{reason="([^"]+)"\} (\d+)$/gm)]
                                         .map(([, reason, count]) => [reason, Number(count)]));
  return {connections: value('zolt_lobby_connections'), sockets: value('zolt_lobby_sockets'),
          halfOpen: value('zolt_lobby_half_open_requests'), waiting: value('zolt_lobby_rooms_waiting'), refused};
}

// The attack at full strength: `ready(metrics, sockets budget)` holds and
// `least` seconds have passed (the lobby's idle and slow clients closed and
// back again), or 30 s.
const attacks = [
  {name: '20,000 idle WebSockets from 1,300 addresses', kind: 'websockets', count: 20000, addresses: 1300,
   processes: 2, least: 12, ready: ({connections}, budget) => connections >= Math.min(budget, 20000) * 0.95},
  {name: '20,000 half-sent requests from 21 addresses', kind: 'half-open', count: 20000, addresses: 21,
   processes: 2, least: 12, ready: ({refused}) => (refused['half-open-address'] ?? 0) >= 20000},
  {name: '10,400 room creates from 2,600 addresses', kind: 'rooms', count: 10400, addresses: 2600, processes: 1,
   least: 0, ready: ({waiting}) => waiting >= 10000},
];

for (const {name, kind, count, addresses, processes, least, ready} of attacks) {
  test(`${name}: a pair of pages meets and plays meanwhile`, async () => {
    const lobby = await lobbyProcess(null, ['--metrics', '127.0.0.1:0']);
    const metricsUrl = await lobby.said(/metrics at (\S+)metrics/);
    const limit = Number((await (await fetch(`${metricsUrl}metrics`)).text()).match(/^zolt_lobby_descriptor_limit (\d+)/m)[1]);
    const idle = processFigures(lobby.child.pid);
    const attacker = attack(kind, lobby.url, {count, addresses, processes});
    try {
      const began = Date.now();
      await waitUntil(async () => Date.now() - began >= least * 1000 && ready(await metrics(metricsUrl), limit - 512),
                      30000);
      const loaded = {seconds: (Date.now() - began) / 1000, ...processFigures(lobby.child.pid),
                      ...await metrics(metricsUrl), attackers: attacker.figures()};
      const {one, two, connectMs} = await meet(browsers.browsers, [lobby.url, lobby.url]);
      await one.page.keyboard.press('Enter');
      const startedIn = Date.now();
      assert.ok(await waitUntil(async () => (await differingPixels(two.page, null, title)) !== 0, 5000),
                'the match starts on the friend\'s page');
      const peak = {...processFigures(lobby.child.pid), ...await metrics(metricsUrl)};
      console.log(`${name}: idle lobby ${JSON.stringify(idle)}; attack at strength after ${loaded.seconds} s: ` +
                  `${JSON.stringify(loaded)}; the pair met in ${connectMs} ms, its match started in ` +
                  `${Date.now() - startedIn} ms; then ${JSON.stringify(peak)}`);
      assert.ok(connectMs < 5000, `the pair met in ${connectMs} ms`);
      await Promise.all([one.page.close(), two.page.close()]);
    } finally {
      await attacker.stop();
      await lobby.stop();
    }
  });
}
