// The page's figures, measured in headless Chromium on this machine: the
// download's gzipped size, navigation to the title's first picture, the
// page's cost per presented frame, and the share of one core the page takes
// during a match and during an explosion. Prints them; asserts nothing.
// Usage: node tests/page/figures.mjs (ZOLT_WEB_BUILD and ZOLT_NATIVE_BUILD as for the tests)
import {downloadGzipped, openPage, readScript, runNative, sleep, start, waitForPicture} from './browser.mjs';

const download = downloadGzipped();
console.log(`download: ${(download.bytes / 1024).toFixed(1)} KiB gzipped (${download.files.join(', ')})`);

const session = await start();
try {
  const title = runNative(readScript('tests/flows/scripts/menu_keys.txt')).shots.title;
  const {page} = await openPage(session);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const busySeconds = async () => (await cdp.send('Performance.getMetrics')).metrics.find(m => m.name === 'TaskDuration').value;
  // The CPU share of the page's main thread over `ms` of real time.
  const share = async ms => {
    const busyBefore = await busySeconds();
    const startedAt = Date.now();
    await sleep(ms);
    return (await busySeconds() - busyBefore) / ((Date.now() - startedAt) / 1000);
  };
  await waitForPicture(page, title);
  const first = await page.evaluate(() => Module.zoltHost.stats.firstPictureMs);
  console.log(`navigation to the title's first picture: ${first.toFixed(0)} ms`);
  console.log(`waiting at the title: ${(100 * await share(1000)).toFixed(1)} % of one core`);
  // With no keys the riders go straight: the countdown ends 1.3 s after
  // Enter, player 1 hits the wall 1.1 s later, and the explosion lasts 2.5 s.
  await page.keyboard.press('Enter');
  await sleep(1400);
  console.log(`during the match: ${(100 * await share(900)).toFixed(1)} % of one core`);
  await sleep(300);
  console.log(`during the explosion: ${(100 * await share(2000)).toFixed(1)} % of one core`);
  const stats = await page.evaluate(() => Module.zoltHost.stats);
  console.log(`page cost per presented frame: ${(stats.frameMs / stats.frames).toFixed(3)} ms over ${stats.frames} frames`);
} finally {
  await session.stop();
}
