// Leaving the game on the page, where it has nowhere to go. At the title
// Esc stays and Q asks first, so that no stray key leaves a dead page; the
// second Q puts the game away as it is, and "Play again" brings it back,
// the games won kept. In a friend's room the program itself ends, so that
// the friend hears of it. The test mode plays as the runner does.
import {friend} from './friend.js';
import {page} from './page.js';

(() => {
  if (page.testMode) return;
  const textScreen = document.getElementById('text-screen');
  const printed = document.getElementById('printed');
  const ended = document.getElementById('ended');
  const canvas = document.getElementById('screen');
  const region = document.getElementById('screen-said');
  const inRoom = () => Boolean(friend.holdsStart);
  let quitAskedAt = -Infinity;

  function putAway() {
    page.showScreen('away');
    page.say('');
    const line = document.createElement('p');
    line.textContent = 'You left the game; it waits as you left it, the games won kept. ';
    const again = document.createElement('button');
    again.type = 'button';
    again.textContent = 'Play again';
    again.addEventListener('click', page.playAgain);
    ended.replaceChildren(line, again);
    printed.hidden = true;
    textScreen.hidden = false;
    region.textContent = line.textContent;
    again.focus();
  }
  page.playAgain = () => {
    if (page.screen !== 'away') return;
    textScreen.hidden = true;
    printed.hidden = false;
    ended.replaceChildren();
    page.showScreen('title');
    region.textContent = 'Back at the title, the games won kept.';
    canvas.focus();
  };

  page.keptFromGame = (code, repeat) => {
    if (page.screen === 'away') return true;
    if (page.screen !== 'title') return false;
    if (code === 'Escape') {
      page.say('Esc does not end the game here: Q, twice, does.', true);
      return true;
    }
    if (code !== 'KeyQ') {
      quitAskedAt = -Infinity;
      return false;
    }
    if (repeat || performance.now() - quitAskedAt >= page.passingMs) {
      quitAskedAt = performance.now();
      page.say('End the game? Q again ends it; any other key plays on.', true);
      return true;
    }
    if (inRoom()) return false;
    putAway();
    return true;
  };
})();
