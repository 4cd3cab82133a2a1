// The page's memory over a long computer-against-computer session in
// headless Chromium: every 30 s, the resident memory of this browser's
// renderer processes and the JavaScript heap, while Space starts a match
// whenever the title waits. Prints them; asserts nothing.
// Usage: node tests/page/memory.mjs [MINUTES] (ZOLT_WEB_BUILD as for the tests)
import {readdirSync, readFileSync} from 'node:fs';
import {openPage, sleep, start} from './browser.mjs';

const minutes = Number(process.argv[2] || 10);

// Resident kB of the renderer processes below the process `root`.
const rendererKb = root => {
  const parent = new Map();
  for (const pid of readdirSync('/proc').filter(name => /^\d+$/.test(name))) {
    try {
      parent.set(pid, readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '').split(' ')[1]);
    } catch {
      // gone meanwhile
    }
  }
  const below = pid => {
    for (let up = parent.get(pid); up; up = parent.get(up)) if (up === String(root)) return true;
    return false;
  };
  let kb = 0;
  for (const pid of parent.keys()) {
    try {
      if (!below(pid) || !readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      kb += Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
    } catch {
      // gone meanwhile
    }
  }
  return kb;
};

const session = await start();
try {
  const {page} = await openPage(session, '?computer=1:5&computer=2:5');
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const jsHeapMb = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find(m => m.name === 'JSHeapUsedSize').value / 1048576;
  const root = session.browser.process().pid;
  for (let second = 0; second <= minutes * 60; second += 5) {
    if (second % 30 === 0) {
      console.log(`${second} s: renderer ${(rendererKb(root) / 1024).toFixed(1)} MB, JS heap ${(await jsHeapMb()).toFixed(1)} MB`);
    }
    await page.keyboard.press('Space');
    await sleep(5000);
  }
} finally {
  await session.stop();
}
