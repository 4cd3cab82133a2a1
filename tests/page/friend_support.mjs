// What the tests of play against a friend share: a lobby serving the page
// on a free port of 127.0.0.1, a browser for each player, the two pages
// brought into one room, and the match they play judged against the
// recording replayed by the native runner.
import assert from 'node:assert/strict';
import {after, before} from 'node:test';
import {join} from 'node:path';
import {startLobby} from '../../servers/lobby/lobby.mjs';
import {lobbyProcess as startLobbyProcess} from '../servers/lobby/services.mjs';
import {differingPixels, launchBrowser, openPage, readScript, root, runNative, typeScriptKeys, webBuild}
    from './browser.mjs';

// Real addresses in the candidates rather than .local names, which
// headless Chromium has no resolver for.
export const webRtcFlags = ['--disable-features=WebRtcHideLocalIpsWithMdns'];

export async function lobbyServing(options = {}) {
  return startLobby({page: join(webBuild, 'page'), port: 0, ...options});
}

// One browser per player, as two friends have, with `more` flags.
export async function twoBrowsers(more = []) {
  const browsers = await Promise.all([launchBrowser([...webRtcFlags, ...more]), launchBrowser([...webRtcFlags, ...more])]);
  return {browsers, close: () => Promise.all(browsers.map(browser => browser.close()))};
}

// The page from `url` (a lobby's) with `query` in `browser`.
// A lobby and two browsers for a file's tests, made before them and ended
// after them; `ready` is handed both once they are there, and the title's
// picture the pages show first.
export function aLobbyAndTwoBrowsers(ready) {
  let lobby;
  let browsers;
  before(async () => {
    lobby = await lobbyServing();
    browsers = await twoBrowsers();
    ready(lobby, browsers, runNative(readScript('tests/flows/scripts/menu_keys.txt')).shots.title);
  });
  after(async () => {
    await browsers?.close();
    await lobby?.stop();
  });
}

export const openAt = (browser, url, query) => openPage({browser, server: {url}}, query);

// Player 1 makes a room on `urls[0]`'s lobby, player 2 opens its link on
// `urls[1]`'s; resolves once both data channels are open.
export async function meet(browsers, urls, query = '') {
  const one = await openAt(browsers[0], urls[0], `?${query}${query ? '&' : ''}friend=create`);
  await one.page.waitForFunction(() => window.zoltFriend.state.room !== null, {timeout: 10000});
  const room = await one.page.evaluate(() => window.zoltFriend.state.room);
  const openedAt = Date.now();
  const two = await openAt(browsers[1], urls[1], `${query ? '?' + query : ''}#room=${room}`);
  for (const side of [one, two]) {
    await side.page.waitForFunction(() => window.zoltFriend.state.channelOpen, {timeout: 20000});
  }
  return {one, two, room, openedAt, connectMs: Date.now() - openedAt};
}

// The way a page's connection took: the types of its local candidates in
// use ("host", "relay"...) and the bytes it sent that way (the data
// channel's, with their DTLS and SCTP, before IP and UDP headers).
export function connectionFigures(page) {
  return page.evaluate(async () => {
    const stats = await window.zoltFriend.connection.getStats();
    const figures = {types: [], bytesSent: 0};
    stats.forEach(report => {
      if (report.type === 'candidate-pair' && report.nominated) {
        figures.types.push(stats.get(report.localCandidateId).candidateType);
        figures.bytesSent += report.bytesSent;
      }
    });
    return figures;
  });
}

const tones = trace => trace.split('\n').filter(line => / (tone [0-9]+|off)$/.test(line)).join('\n');
const shotNames = ['round1_end', 'round2_end', 'round3_end', 'game_over', 'title_after'];

// The runner's script for a recording, with a shot where each key that
// answers a prompt came, as player 1's script takes them.
function replayScript(recording) {
  let shot = 0;
  return recording.split('\n').flatMap(line => {
    const answer = line.match(/^at (\S+) (Space|q)$/);
    return answer ? [`at ${answer[1]}`, `shot ${shotNames[shot++]}`, line] : [line];
  }).join('\n');
}

// A page starts its player's side of the window tests' match; its script.
async function startInPage(page, player) {
  const script = readScript(`tests/e2e/net/player${player}.txt`);
  await page.waitForFunction(() => window.zoltTest && window.zoltTest.ready, {polling: 100});
  await page.evaluate((text, who) => window.zoltTest.start(text, true, ['--friend', who, '--record', '/recording.txt']),
                      script, String(player));
  return script;
}

// The page types the keys of its side to the match's end; what it traced,
// recorded and printed.
export async function finishInPage(page, player, script) {
  await typeScriptKeys(page, script);
  await page.waitForFunction(() => window.zoltTest.exitCode !== null, {timeout: 180000, polling: 100});
  const result = await page.evaluate(() => ({
    trace: window.zoltTest.trace,
    code: window.zoltTest.exitCode,
    recording: Module.FS.readFile('/recording.txt', {encoding: 'utf8'}),
    printed: document.getElementById('printed').textContent,
  }));
  assert.equal(result.code, 0, result.printed);
  return {...result, page, player};
}

// One page plays its player's side of the window tests' match, typing its
// own keys.
export async function playInPage(page, player) {
  return finishInPage(page, player, await startInPage(page, player));
}

// The sides (pages from playInPage, or runners with their `shots` as PNG
// data URLs) played one match: the same keys recorded, and the tones and
// pictures of that recording replayed by the runner alone (a page that
// came in midway: the pictures it `took`).
export async function assertOneMatch(sides) {
  const body = text => text.split('\n').slice(2).join('\n');
  for (const side of sides.slice(1)) {
    assert.equal(body(side.recording), body(sides[0].recording), 'the two sides recorded different keys');
  }
  const replay = runNative(replayScript(sides[0].recording));
  const replayTones = tones(replay.trace);
  assert.ok(replayTones.split('\n').length > 100, 'hardly a match');
  for (const side of sides) {
    assert.equal(tones(side.trace), replayTones, `player ${side.player}'s tones differ from the replay's`);
    for (const name of side.took || shotNames) {
      if (side.page) assert.equal(await differingPixels(side.page, name, replay.shots[name]), 0, `player ${side.player}'s ${name}`);
      else assert.equal(side.shots[name], replay.shots[name], `player ${side.player}'s ${name}`);
    }
  }
}

// The two pages play the window tests' match, each typing its own
// player's keys; both must show the same pictures and play the same tones
// as the recording replayed in the runner. `during` runs beside the match
// once both programs have started (a tab hidden a while, say). Gives the
// figures the pages printed.
export async function playWholeMatch(one, two, during = async () => {}) {
  const pages = [one.page, two.page];
  const began = Date.now();
  const started = pages.map((page, index) => startInPage(page, index + 1));
  const [sides] = await Promise.all([
    Promise.all(pages.map(async (page, index) => finishInPage(page, index + 1, await started[index]))),
    Promise.all(started).then(during),
  ]);
  await assertOneMatch(sides);
  const seconds = (Date.now() - began) / 1000;
  const figures = [];
  for (const [index, {page}] of sides.entries()) {
    const {types, bytesSent} = await connectionFigures(page);
    const said = sides[index].printed.split('\n').find(line => line.includes('network:')).replace(/^.*network: /, '');
    figures.push({types, text: `player ${index + 1}: ${Math.round(bytesSent / seconds)} bytes/s on the wire, ${said}`});
  }
  figures.seconds = seconds;
  return figures;
}

// `page`'s tab goes to the background behind another of its browser's, as
// when its player switches to a chat to send the link; gives the way back.
export async function hideTab(page) {
  const cover = await page.browser().newPage();
  await cover.bringToFront();
  assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
  return async () => {
    await page.bringToFront();
    await cover.close();
  };
}

// The words beside the canvas on the match (the program's own).
export const matchWords = page => page.evaluate(() => document.getElementById('friend-match').textContent);

// A lobby as a process of its own serving the page (lobbyProcess in
// tests/servers/lobby/services.mjs), sharing rooms through `redis` (when
// given), with `more` options.
export const lobbyProcess = (redis, more = []) =>
  startLobbyProcess([join(webBuild, 'page'), ...(redis ? ['--redis', redis] : []), ...more]);
