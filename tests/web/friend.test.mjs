// Two pages, each in a browser of its own, play each other through a lobby
// on 127.0.0.1: a whole match directly and through a TURN relay alone; a
// page closed mid-match; a third page at a full room; two lobby processes
// sharing their rooms through Redis.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {candidateTypes, lobbyServing, meet, playWholeMatch, twoBrowsers} from './friend_support.mjs';

let lobby;
let two;
before(async () => {
  lobby = await lobbyServing();
  two = await twoBrowsers();
});
after(async () => {
  await two.close();
  await lobby.stop();
});

test('a whole match between two pages, each typing its own player\'s keys, as the runner replays it', async () => {
  const {one, two: other, connectMs} = await meet(two.browsers, [lobby.url, lobby.url], 'test');
  const figures = await playWholeMatch(one, other);
  console.log(`direct: both channels open ${connectMs} ms after the link was opened; ${figures.join('; ')}`);
  assert.deepEqual(await candidateTypes(one.page), ['host']);
  await Promise.all([one.page.close(), other.page.close()]);
});
