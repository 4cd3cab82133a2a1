// What a screen reader hears of the game, in the page's live region, short:
// each screen as it comes and how to go on from it (buttons on a touch
// screen, keys elsewhere), who crashed and the bikes left after a round,
// the winner and the games won after the last, and each option's new
// value. Told by the texts the program draws (read once it yields: a screen
// may come in several pieces), and after a crash by the rings it draws on
// the radar.
import {page} from './page.js';

(() => {
  const region = document.getElementById('screen-said');
  const canvas = document.getElementById('screen');
  const touchScreen = () => document.body.classList.contains('touch');
  const gamesWon = [0, 0, 0];
  const bikes = [0, 3, 3];
  const bikesPerMatch = 3;
  const recent = [];  // the last texts drawn
  const recentMost = 80;
  let toldOptions = null;  // the options' values last told, or null when leaving them
  let crash = null;        // who crashed in this round, in words, once seen
  let winCounted = false;

  // The texts after the last `first` drawn, or null when none is.
  const since = first => {
    const at = recent.lastIndexOf(first);
    return at < 0 ? null : recent.slice(at);
  };
  const after = (texts, label, count) => {
    const at = texts.indexOf(label);
    return at < 0 ? [] : texts.slice(at + 1, at + 1 + count);
  };
  const wonLine = () => `Games won: player 1 ${gamesWon[1]}, player 2 ${gamesWon[2]}.`;
  const bikesLine = () => `Bikes left: player 1 ${bikes[1]}, player 2 ${bikes[2]}.`;
  const onwards = (touchWords, keyWords) => (touchScreen() ? touchWords : keyWords);

  // The rings a crash leaves on the radar: red for player 1, light red for
  // player 2 (the play screen's 640x200 pixels).
  const ringColours = {1: [0xAA, 0x00, 0x00], 2: [0xFF, 0x55, 0x55]};
  const radar = {x: 281, y: 80, width: 80, height: 41};
  function crashed() {
    if (canvas.height !== 200) return [];
    const {data} = canvas.getContext('2d').getImageData(radar.x, radar.y, radar.width, radar.height);
    return [1, 2].filter(player => {
      const [r, g, b] = ringColours[player];
      for (let i = 0; i < data.length; i += 4) {
        if (data[i] === r && data[i + 1] === g && data[i + 2] === b) return true;
      }
      return false;
    });
  }

  function titleSaid() {
    const texts = since('Press ENTER to begin');
    const [won1, won2] = texts ? [after(texts, 'Player 1', 2)[1], after(texts, 'Player 2', 2)[1]] : [];
    if (won2 === undefined) return null;
    [gamesWon[1], gamesWon[2]] = [Number(won1), Number(won2)];
    return `Title screen. ${wonLine()} ${onwards('Start, or a tap on the picture, begins a match.',
                                                'Enter starts a match, O opens the options, I the instructions.')}`;
  }

  const optionNames = ['Speed', 'Radar map', 'Flicker control', 'Solid walls'];
  function optionsSaid() {
    const texts = since('Zolt Bikes Options');
    const now = texts ? [...after(texts, 'Clear scores', 4), after(texts, 'player 1', 1)[0], after(texts, 'player 2', 1)[0]]
                      : [];
    if (now.length < 6 || now.includes(undefined)) return null;
    [gamesWon[1], gamesWon[2]] = [Number(now[4]), Number(now[5])];
    const before = toldOptions;
    toldOptions = now;
    if (!before) {
      return `Options screen: ${optionNames.map((name, i) => `${name.toLowerCase()} ${now[i]}`).join(', ')}. ` +
             `${wonLine()} ${onwards('Its buttons change them; Back returns to the title.',
                                     '+ and - change the speed; R, F and S switch the others; C clears the scores; ' +
                                     'Esc returns to the title.')}`;
    }
    const changed = optionNames.flatMap((name, i) => (now[i] !== before[i] ? [`${name} ${now[i]}.`] : []));
    if (now[4] !== before[4] || now[5] !== before[5]) changed.push(`Scores cleared. ${wonLine()}`);
    return changed.join(' ') || null;
  }

  function roundEndSaid() {
    const who = crash ? [] : crashed();
    for (const player of who) bikes[player] = Math.max(0, bikes[player] - 1);
    if (who.length) crash = who.length === 2 ? 'Both players crashed.' : `Player ${who[0]} crashed.`;
    return `${crash || 'The round is over.'} ${bikesLine()} ${onwards('A tap on the picture', 'Any key')} starts the ` +
           'next round.';
  }

  function gameOverSaid() {
    const texts = since('GAME OVER') || [];
    const winner = texts.find(text => /^Player [12] won$|^You both lose$/.test(text));
    if (!winner || !texts.includes('Press a key')) return null;
    if (!winCounted && winner !== 'You both lose') gamesWon[Number(winner[7])] += 1;
    winCounted = true;
    return `Game over: ${winner}. ${wonLine()} ${onwards('A tap on the picture', 'Any key')} returns to the title.`;
  }

  const saying = {
    title: titleSaid,
    options: optionsSaid,
    instructions: () => `Instructions: ${onwards('a tap on the picture', 'any key')} returns to the title.`,
    match: () => `A round begins. ${bikesLine()}`,
    roundend: roundEndSaid,
    gameover: gameOverSaid,
  };
  function tell() {
    const text = saying[page.screen] ? saying[page.screen]() : null;
    if (text && text !== region.textContent) region.textContent = text;
  }

  let lastScreen = page.screen;
  page.onScreen(screen => {
    if (screen === lastScreen) return;
    if (screen === 'match' && lastScreen !== 'roundend') bikes.fill(bikesPerMatch, 1);
    if (screen === 'match') crash = null;
    if (screen === 'gameover') winCounted = false;
    if (screen !== 'options') toldOptions = null;
    lastScreen = screen;
  });
  let telling = false;
  page.onText(text => {
    recent.push(text);
    if (recent.length > recentMost) recent.shift();
    if (telling) return;
    telling = true;
    queueMicrotask(() => {
      telling = false;
      tell();
    });
  });
  page.frameListeners.push(() => {
    if (page.screen === 'roundend' && !crash && crashed().length) region.textContent = roundEndSaid();
  });
})();
