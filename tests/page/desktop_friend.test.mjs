// The desktop's runner and a page, each in its own program, play a whole
// match through the lobby on 127.0.0.1, both ways round: the page makes the
// room and the runner joins by its code; the runner makes it and the page
// opens the link the runner gave. Both must show the match the recording
// replays. Prints how long each took from the call to the open channel.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';
import {launchBrowser, nativeBuild, root} from './browser.mjs';
import {assertOneMatch, lobbyServing, openAt, playInPage} from './friend_support.mjs';

let lobby;
let browser;
before(async () => {
  lobby = await lobbyServing();
  browser = await launchBrowser(['--disable-features=WebRtcHideLocalIpsWithMdns']);
});
after(async () => {
  await browser.close();
  await lobby.stop();
});

// The runner as `player`, with the options `online`: what it says, and
// once it has ended, its side of the match.
function runnerPlays(player, online) {
  const work = mkdtempSync(join(tmpdir(), 'zolt-desktop-friend-'));
  const child = spawn(join(nativeBuild, 'zoltbikes-headless'),
                      ['--script', join(root, `tests/e2e/net/player${player}.txt`), '--out', join(work, 'out'),
                       '--record', join(work, 'recording.txt'), ...online], {stdio: ['ignore', 'ignore', 'pipe']});
  let said = '';
  child.stderr.on('data', data => {
    said += data;
  });
  const startedAt = Date.now();
  const ended = new Promise(done => child.once('exit', done));
  return {
    saying: pattern => new Promise((done, fail) => {
      const look = setInterval(() => {
        const found = said.match(pattern);
        if (!found) return;
        clearInterval(look);
        done(found);
      }, 20);
      ended.then(() => {
        clearInterval(look);
        fail(new Error(`the runner ended without saying ${pattern}: ${said}`));
      });
    }),
    startedAt,
    async side() {
      const code = await ended;
      try {
        assert.equal(code, 0, said);
        const shots = {};
        for (const file of readdirSync(join(work, 'out')).filter(name => name.endsWith('.png'))) {
          shots[file.slice(0, -4)] = 'data:image/png;base64,' + readFileSync(join(work, 'out', file)).toString('base64');
        }
        return {player, said, shots, trace: readFileSync(join(work, 'out', 'trace.txt'), 'utf8'),
                recording: readFileSync(join(work, 'recording.txt'), 'utf8')};
      } finally {
        rmSync(work, {recursive: true, force: true});
      }
    },
    stop: () => child.kill(),
  };
}

test('the page makes the room, the runner joins it by its code: one match', async () => {
  const one = await openAt(browser, lobby.url, '?test&friend=create');
  await one.page.waitForFunction(() => window.zoltFriend.state.room !== null, {timeout: 10000});
  const room = await one.page.evaluate(() => window.zoltFriend.state.room);
  const runner = runnerPlays(2, ['--online', `${room.slice(0, 4)}-${room.slice(4)}`, '--lobby', lobby.url]);
  try {
    await one.page.waitForFunction(() => window.zoltFriend.state.channelOpen, {timeout: 20000});
    const openMs = Date.now() - runner.startedAt;
    const sides = await Promise.all([playInPage(one.page, 1), runner.side()]);
    await assertOneMatch(sides);
    assert.match(sides[1].said, /network: directly to .* over UDP/);
    console.log(`page's room: the channel open ${openMs} ms after the runner started; ` +
                `runner's ${sides[1].said.match(/network: .*/)[0]}`);
  } finally {
    runner.stop();
    await one.page.close();
  }
});

test('the runner makes the room, the page opens the link it gave: one match', async () => {
  const runner = runnerPlays(1, ['--online', '--lobby', lobby.url]);
  try {
    const [, command, code, link] = await runner.saying(/player 2 starts (zoltbikes --online (\S+) --lobby \S+), or opens (\S+)/);
    assert.equal(command, `zoltbikes --online ${code} --lobby ${lobby.url}`);
    assert.equal(link, `${lobby.url}#room=${code.replace('-', '')}`);
    const askedAt = Date.now();
    const two = await openAt(browser, lobby.url, `?test#room=${code.replace('-', '')}`);
    await two.page.waitForFunction(() => window.zoltFriend.state.channelOpen, {timeout: 20000});
    const openMs = Date.now() - askedAt;
    const sides = await Promise.all([runner.side(), playInPage(two.page, 2)]);
    await assertOneMatch(sides);
    console.log(`runner's room: the channel open ${openMs} ms after the page opened the link; ` +
                `runner's ${sides[0].said.match(/network: .*/)[0]}`);
    await two.page.close();
  } finally {
    runner.stop();
  }
});
