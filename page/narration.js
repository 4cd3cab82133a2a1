// What a screen reader hears of the game, in the page's live region, short:
// each screen as it comes and how to go on from it (buttons on a touch
// screen, keys elsewhere), who crashed and the bikes left after a round,
// the winner and the games won after the last, and each option's new
// value. Told by the texts the program draws, taken together once it
// yields, and after a crash by the rings it draws on the radar.
'use strict';
(() => {
  const page = window.zoltPage;
  if (!page) return;
  const region = document.getElementById('screen-said');
  const canvas = document.getElementById('screen');
  const touchScreen = () => document.body.classList.contains('touch');
  const gamesWon = [0, 0, 0];
  const bikes = [0, 3, 3];
  const bikesPerMatch = 3;
  let options = null;  // the values last told: [speed, radar, flicker, solid, won 1, won 2]
  // After a round: who crashed, once seen; the rings may come in a later
  // picture than the prompt's text.
  let crash = null;
  let drawn = [];
  let toldScreen = 'unknown';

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

  const optionNames = ['Speed', 'Radar map', 'Flicker control', 'Solid walls'];
  function optionsSaid(texts) {
    const now = [...after(texts, 'Clear scores', 4), after(texts, 'player 1', 1)[0], after(texts, 'player 2', 1)[0]];
    [gamesWon[1], gamesWon[2]] = [Number(now[4]) || 0, Number(now[5]) || 0];
    const before = options;
    options = now;
    if (!before || toldScreen !== 'options') {
      return `Options screen: ${optionNames.map((name, i) => `${name.toLowerCase()} ${now[i]}`).join(', ')}. ` +
             `${wonLine()} ${onwards('Its buttons change them; Back returns to the title.',
                                     '+ and - change the speed; R, F and S switch the others; C clears the scores; ' +
                                     'Esc returns to the title.')}`;
    }
    const changed = optionNames.flatMap((name, i) => (now[i] !== before[i] ? [`${name} ${now[i]}.`] : []));
    if (now[4] !== before[4] || now[5] !== before[5]) changed.push(`Scores cleared. ${wonLine()}`);
    return changed.join(' ') || null;
  }

  function said(screen, texts) {
    switch (screen) {
    case 'title': {
      const [won1, won2] = [after(texts, 'Player 1', 2)[1], after(texts, 'Player 2', 2)[1]];
      if (won1 !== undefined) [gamesWon[1], gamesWon[2]] = [Number(won1), Number(won2)];
      return `Title screen. ${wonLine()} ${onwards('Start, or a tap on the picture, begins a match.',
                                                  'Enter starts a match, O opens the options, I the instructions.')}`;
    }
    case 'options':
      return optionsSaid(texts);
    case 'instructions':
      return `Instructions: ${onwards('a tap on the picture', 'any key')} returns to the title.`;
    case 'match':
      if (toldScreen !== 'roundend') bikes.fill(bikesPerMatch, 1);
      crash = null;
      return `A round begins. ${bikesLine()}`;
    case 'roundend':
      return roundEndSaid();
    case 'gameover': {
      const winner = texts.find(text => /^Player [12] won$|^You both lose$/.test(text));
      if (!winner) return null;
      if (winner !== 'You both lose') gamesWon[Number(winner[7])] += 1;
      return `Game over: ${winner}. ${wonLine()} ${onwards('A tap on the picture', 'Any key')} returns to the title.`;
    }
    default:
      return null;
    }
  }

  // The text that shows a screen is drawn whole: a burst without it (a
  // title still growing) tells nothing.
  const wholeWith = {title: 'Press ENTER to begin', options: 'Clear scores', instructions: 'Zolt Bikes Instructions',
                     match: 'Bikes', roundend: 'Press a key', gameover: 'Press a key'};
  function roundEndSaid() {
    const who = crash ? [] : crashed();
    for (const player of who) bikes[player] = Math.max(0, bikes[player] - 1);
    if (who.length) crash = who.length === 2 ? 'Both players crashed.' : `Player ${who[0]} crashed.`;
    return `${crash || 'The round is over.'} ${bikesLine()} ${onwards('A tap on the picture', 'Any key')} starts the ` +
           'next round.';
  }
  page.frameListeners.push(() => {
    if (page.screen === 'roundend' && toldScreen === 'roundend' && !crash && crashed().length) {
      region.textContent = roundEndSaid();
    }
  });

  function tell() {
    const texts = drawn;
    drawn = [];
    if (!texts.includes(wholeWith[page.screen])) return;
    const text = said(page.screen, texts);
    if (text) region.textContent = text;
    toldScreen = page.screen;
  }
  page.onText(text => {
    if (drawn.length === 0) queueMicrotask(tell);
    drawn.push(text);
  });
})();
