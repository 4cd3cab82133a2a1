// The desktop's data channel against Chromium's, with the signaling passed
// by hand: both ways round (the desktop offers, the page offers), hundreds
// of messages each way over an unordered, unresent channel.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {join} from 'node:path';
import {createInterface} from 'node:readline';
import {after, before, test} from 'node:test';
import {launchBrowser, nativeBuild} from './browser.mjs';

const count = 300;
let browser;
before(async () => {
  browser = await launchBrowser(['--disable-features=WebRtcHideLocalIpsWithMdns']);
});
after(() => browser.close());

// The page's side: the channel the game opens, the numbered messages of
// channel_pipe_peer, and how many of the other side's came whole.
function pageSide(offers, count) {
  const message = index => {
    const bytes = new Uint8Array(100);
    for (let k = 0; k < 4; ++k) bytes[k] = (index >>> (8 * k)) & 255;
    for (let k = 4; k < 100; ++k) bytes[k] = (index * 7 + k) & 255;
    return bytes;
  };
  const connection = new RTCPeerConnection();
  const heard = new Set();
  let done;
  window.finished = new Promise(resolve => { done = resolve; });
  connection.onicecandidate = ({candidate}) => window.toDesktop(`candidate ${encodeURIComponent(candidate ? candidate.candidate : '')}`);
  const use = channel => {
    channel.binaryType = 'arraybuffer';
    channel.onopen = async () => {
      for (let i = 0; i < count; ++i) {
        channel.send(message(i));
        if (i % 20 === 19) await new Promise(resolve => setTimeout(resolve, 5));
      }
    };
    channel.onmessage = ({data}) => {
      const bytes = new Uint8Array(data);
      const index = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24;
      if (bytes.length === 100 && index < count && message(index).every((value, k) => value === bytes[k])) heard.add(index);
      if (heard.size === count) setTimeout(() => done({heard: heard.size, ordered: channel.ordered,
                                                         maxRetransmits: channel.maxRetransmits, label: channel.label}), 200);
    };
  };
  connection.ondatachannel = ({channel}) => use(channel);
  let queue = Promise.resolve();
  window.fromDesktop = line => {
    queue = queue.then(() => heardDesktop(line));
  };
  const heardDesktop = async line => {
    const [kind, text] = [line.slice(0, line.indexOf(' ')), decodeURIComponent(line.slice(line.indexOf(' ') + 1))];
    if (kind === 'sdp') {
      await connection.setRemoteDescription({type: offers ? 'answer' : 'offer', sdp: text});
      if (!offers) {
        await connection.setLocalDescription(await connection.createAnswer());
        window.toDesktop(`sdp ${encodeURIComponent(connection.localDescription.sdp)}`);
      }
    } else if (kind === 'candidate' && text) {
      await connection.addIceCandidate({candidate: text, sdpMid: '0', sdpMLineIndex: 0});
    }
  };
  if (offers) {
    use(connection.createDataChannel('zoltbikes', {ordered: false, maxRetransmits: 0}));
    connection.createOffer().then(offer => connection.setLocalDescription(offer))
        .then(() => window.toDesktop(`sdp ${encodeURIComponent(connection.localDescription.sdp)}`));
  }
}

async function channelAgainstPage(desktopOffers) {
  const page = await browser.newPage();
  const peer = spawn(join(nativeBuild, 'tests/channel_pipe_peer'), [desktopOffers ? 'offer' : 'answer', String(count)],
                     {stdio: ['pipe', 'pipe', 'inherit']});
  const said = [];
  const exited = new Promise(resolve => peer.on('exit', resolve));
  await page.exposeFunction('toDesktop', line => {
    if (process.env.ZOLT_DEBUG) console.error('page:', line.slice(0, 200));
    peer.stdin.write(`${line}\n`);
  });
  await page.evaluate(pageSide, !desktopOffers, count);
  createInterface({input: peer.stdout}).on('line', line => {
    if (process.env.ZOLT_DEBUG) console.error('desktop:', line.slice(0, 200));
    if (line.startsWith('sdp ') || line.startsWith('candidate ')) page.evaluate(text => window.fromDesktop(text), line);
    else said.push(line);
  });
  const output = [];
  peer.stdout.on('data', data => output.push(data));
  try {
    const pageResult = await page.evaluate(() => window.finished);
    assert.equal(await exited, 0, said.join('\n'));
    assert.deepEqual(pageResult, {heard: count, ordered: false, maxRetransmits: 0, label: 'zoltbikes'});
    assert.match(said.join('\n'), /^open \d+ directly to .* over UDP$/m);
    assert.ok(said.includes(`received ${count}`), said.join('\n'));
  } finally {
    peer.kill();
    await page.close();
  }
}

test('the desktop offers and opens the channel; the page answers', () => channelAgainstPage(true));
test('the page offers and opens the channel; the desktop answers', () => channelAgainstPage(false));
