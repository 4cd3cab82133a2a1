// The pace of a match the top computer level plays against itself on the
// page, under a fourfold CPU throttle (a cheap machine): the virtual clock's
// advance against real time (1.00 is the pace kept exactly) and the share of
// one core the page's main thread takes, beside the default level's.
// Prints them; asserts nothing.
// Usage: node tests/page/computer_pace.mjs (ZOLT_WEB_BUILD and ZOLT_NATIVE_BUILD as for the tests)
import {openPage, readScript, runNative, sleep, start, waitForPicture} from './browser.mjs';

const session = await start();
try {
  const title = runNative(readScript('tests/flows/scripts/menu_keys.txt')).shots.title;
  for (const level of ['6', '3']) {
    const {page} = await openPage(session, `?computer=1:${level}&computer=2:${level}`);
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
    const busySeconds = async () =>
      (await cdp.send('Performance.getMetrics')).metrics.find(m => m.name === 'TaskDuration').value;
    const clock = () => page.evaluate(() => Module.zoltHost.stats.virtualMs);
    await waitForPicture(page, title);
    await page.keyboard.press('Enter');
    await sleep(3000);
    const virtualBefore = await clock();
    const busyBefore = await busySeconds();
    const realBefore = Date.now();
    await sleep(20000);
    const real = Date.now() - realBefore;
    const virtual = await clock() - virtualBefore;
    const busy = await busySeconds() - busyBefore;
    console.log(`level ${level} against itself, CPU throttled 4x: ${(virtual / real).toFixed(3)} virtual ms a real ms, ` +
                `${(100 * busy / (real / 1000)).toFixed(1)} % of one core, over ${(real / 1000).toFixed(1)} s`);
    await page.close();
  }
} finally {
  await session.stop();
}
