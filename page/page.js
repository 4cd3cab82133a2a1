// The page around the game: which keys are the game's and which the page's,
// its controls (the computer riders, sound, full
// screen, the recording), what it tells its player (the screens, in a live
// region; messages), the offline copy, and the test mode (?test) in which a
// browser test runs a key script. The touch controls, the gamepads and the
// keys panel are modules of their own that import it.
export const page = (() => {
  const screenBox = document.getElementById('screen-box');
  const canvas = document.getElementById('screen');
  const textScreen = document.getElementById('text-screen');
  const printed = document.getElementById('printed');
  const ended = document.getElementById('ended');
  const notice = document.getElementById('notice');
  const screenSaid = document.getElementById('screen-said');
  const muteButton = document.getElementById('mute');
  const soundNote = document.getElementById('sound-note');
  const query = new URLSearchParams(location.search);
  const testMode = query.has('test');
  const stored = (name, fallback) => {
    try {
      return localStorage.getItem(name) ?? fallback;
    } catch {
      return fallback;  // storage refused: the choice lasts this visit
    }
  };
  const store = (name, value) => {
    try {
      localStorage.setItem(name, value);
    } catch {
      // as above
    }
  };

  // A passing notice (a choice made, a question) leaves by itself.
  const passingMs = 6000;
  let noticeTimer = 0;
  const say = (text, passing = false) => {
    clearTimeout(noticeTimer);
    notice.textContent = text;
    notice.hidden = !text;
    if (passing) noticeTimer = setTimeout(() => say(''), passingMs);
  };
  // A link that loads the page again without what ended it (a recording,
  // an address's mistake).
  function againLink(text, search) {
    const link = document.createElement('a');
    link.href = location.pathname + search;
    link.textContent = text;
    return link;
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else screenBox.requestFullscreen().catch(() => {});
  }
  function setMuted(on) {
    muteButton.setAttribute('aria-pressed', String(on));
    muteButton.firstChild.textContent = on ? 'Sound on ' : 'Mute ';
    Module.zoltHost.setMuted(on);
  }
  // A click leaves the keyboard's focus where it was: Space and Enter stay the game's.
  for (const button of document.querySelectorAll('button')) {
    button.addEventListener('mousedown', event => event.preventDefault());
  }
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  muteButton.addEventListener('click', () => setMuted(muteButton.getAttribute('aria-pressed') !== 'true'));

  // The keys. Tab, and any key typed into one of the page's controls, are
  // the page's; Esc there gives the keys back to the game. The others go to
  // the game, by their place on the keyboard (with the keys panel's choice).
  const pageOwns = target => target instanceof Element && target !== canvas &&
      target.closest('a, button, input, select, textarea, summary, [tabindex]') !== null;
  // Each player's steering keys by their place, as the program's steering
  // table has them (the keys panel and the touch controls stand for these).
  // BEGIN steering keys: written from platform/machine/key_codes.h by ZOLT_UPDATE_GOLDENS=1 ctest -R PageTables
  const steeringPlaces = {1: {left: 'KeyA', right: 'KeyD'}, 2: {left: 'ArrowLeft', right: 'ArrowRight'}};
  // END steering keys
  const zoltPage = {
    steeringPlaces,
    // The keys panel sets it: the place a key stands for, or null.
    keyStandsFor: () => null,
    // The keys panel takes the next key while this is true.
    takingKey: false,
    // leaving.js keeps a key from the game when it says so.
    keptFromGame: () => false,
    // Presses (down) or releases a key on the game's behalf.
    key(id, code, down, event) {
      return Module.zoltHost.key(id, code, '', down, event);
    },
    screen: 'unknown',
    testMode,
    // When the title's whole picture was first shown (performance.now()).
    titleCompleteMs: null,
    screenListeners: [],
    onScreen(listener) {
      this.screenListeners.push(listener);
    },
    textListeners: [],
    // Each picture as it is shown.
    frameListeners: [],
    // Every text the program draws, as it draws it.
    onText(listener) {
      this.textListeners.push(listener);
    },
    say,
    passingMs,
    stored,
    store,
    // picture.js fits the picture to its box.
    fitPicture: () => {},
    // friend.js sets it: the room the page plays in.
    friend: null,
  };
  window.zoltPage = zoltPage;  // what the tests read
  function keyEvent(event) {
    event.handledMs = performance.now();
    const down = event.type === 'keydown';
    if (zoltPage.takingKey || event.key === 'Tab') return;
    if (down && event.altKey && event.code === 'KeyM') {
      muteButton.click();
      event.preventDefault();
      return;
    }
    const owned = pageOwns(event.target);
    if (down && owned) {
      if (event.key === 'Escape') {
        canvas.focus();
        event.preventDefault();
      } else if (event.key === 'Enter' && event.altKey) {
        toggleFullscreen();
      }
      return;
    }
    const chosen = zoltPage.keyStandsFor(event.code);
    const [code, key] = chosen ? [chosen, ''] : asTheGameReads(event.code, event.key, event.shiftKey);
    if (down && !owned && zoltPage.keptFromGame(code, event.repeat)) {
      event.preventDefault();
      return;
    }
    // A release always reaches the game (the key may have gone down there),
    // but a control's own keys keep their default.
    if (Module.zoltHost.key(event.code, code, key, down, event) && !owned) event.preventDefault();
  }
  // In the menus a letter is the one the key types (the key capped Q quits,
  // on any layout), a letter of another alphabet the one at its place; in
  // play letters steer by their place, and the digit row types its digits
  // on every layout.
  const menuScreens = ['title', 'options', 'instructions'];
  function asTheGameReads(code, key, shift) {
    if (menuScreens.includes(zoltPage.screen)) {
      if (/^[a-z]$/i.test(key)) return [`Key${key.toUpperCase()}`, key];
    } else if (/^Digit[0-9]$/.test(code) && !shift) {
      return [code, code.slice(5)];
    }
    return [code, key];
  }

  window.addEventListener('keydown', keyEvent, true);
  window.addEventListener('keyup', keyEvent, true);
  window.addEventListener('blur', () => Module.zoltHost.releaseKeys());

  // The computer riders: ?computer=PLAYER:LEVEL, once per player, given to
  // the program at its start; the control changes them for the next match,
  // and the address follows, for a reload.
  // BEGIN computer levels: written from platform/machine/computer_riders.h by ZOLT_UPDATE_GOLDENS=1 ctest -R ComputerLevels
  const levels = ['Person', 'Novice', 'Amateur', 'Racer', 'Expert', 'Champion', 'Legend'];
  const defaultLevel = '3';
  // END computer levels
  const riderSelects = [...document.querySelectorAll('#computer-riders select')];
  const computerOptions = [];
  function chooseRider(player, level) {
    const select = riderSelects[player - 1];
    if (!Module.zoltHost.chooseComputer(player, level)) return false;
    select.value = String(level);
    const next = new URLSearchParams(location.search);
    next.delete('computer');
    for (const each of riderSelects) {
      if (each.value !== '0') next.append('computer', `${each.name}:${each.value}`);
    }
    history.replaceState(null, '', next.toString() ? `?${next}` : location.pathname);
    say(level === 0 ? `A person rides player ${player} from the next match on.`
                    : `The computer (${levels[level]}) rides player ${player} from the next match on.`, true);
    for (const listener of zoltPage.screenListeners) listener(zoltPage.screen);
    return true;
  }
  zoltPage.chooseRider = chooseRider;
  zoltPage.riderLevel = player => Number(riderSelects[player - 1].value);
  zoltPage.defaultLevel = Number(defaultLevel);
  for (const select of riderSelects) {
    levels.forEach((name, level) => select.add(new Option(level === 0 ? name : `Computer: ${name}`, String(level))));
    const chosen = query.getAll('computer').find(value => value.split(':')[0] === select.name);
    if (chosen) {
      // A level the program refuses leaves it at its usual level.
      const level = chosen.split(':')[1];
      select.value = levels[Number(level)] && level !== '0' ? level : defaultLevel;
    }
    let byPointer = false;
    select.addEventListener('pointerdown', () => {
      byPointer = true;
    });
    select.addEventListener('keydown', () => {
      byPointer = false;
    });
    select.addEventListener('change', () => {
      chooseRider(Number(select.name), Number(select.value));
      if (byPointer) select.blur();  // the keys go back to the game
    });
  }
  for (const value of query.getAll('computer')) computerOptions.push('--computer', value);
  // A phone's one player rides against the computer unless the address
  // says who rides; false when it does (or in the test mode, or a replay).
  zoltPage.startWithComputer = player => {
    if (testMode || query.has('replay') || query.has('computer')) return false;
    riderSelects[player - 1].value = defaultLevel;
    computerOptions.push('--computer', `${player}:${defaultLevel}`);
    const next = new URLSearchParams(location.search);
    next.append('computer', `${player}:${defaultLevel}`);
    history.replaceState(null, '', `?${next}${location.hash}`);
    return true;
  };


  // Every session is recorded in the program's file system; the link hands
  // over what it holds so far. A recording to watch is kept for the page's
  // next load (?replay), which plays it instead of the keyboard.
  const recordingFile = '/recording.txt';
  const replayFile = '/replay.txt';
  const replayText = query.has('replay') ? sessionStorage.getItem('zoltReplay') : null;
  const downloadLink = document.getElementById('download-recording');
  downloadLink.addEventListener('click', event => {
    let text = '';
    try {
      text = Module.FS.readFile(recordingFile, {encoding: 'utf8'});
    } catch (error) {
      event.preventDefault();
      return;
    }
    if (downloadLink.href.startsWith('blob:')) URL.revokeObjectURL(downloadLink.href);
    downloadLink.href = URL.createObjectURL(new Blob([text], {type: 'text/plain'}));
  });
  document.getElementById('open-recording').addEventListener('change', async event => {
    const file = event.target.files[0];
    if (!file) return;
    sessionStorage.setItem('zoltReplay', await file.text());
    location.search = '?replay';
  });
  const playSearch = () => {
    const next = new URLSearchParams(location.search);
    next.delete('replay');
    return next.toString() ? `?${next}` : '';
  };
  if (replayText !== null) {
    document.getElementById('replay-note').hidden = false;
    downloadLink.hidden = true;
    for (const select of riderSelects) select.disabled = true;
  }
  const programArguments = () => {
    if (replayText === null) return computerOptions.concat(['--record', recordingFile]);
    Module.FS.writeFile(replayFile, replayText);
    return ['--replay', replayFile];
  };

  // What the program prints goes to the text screen, shown when it ends; its
  // messages to the player show at once.
  const print = line => {
    printed.textContent += line + '\n';
  };
  const printErr = line => {
    print(line);
    say(line.replace(/^zoltbikes: /, ''));
  };

  // The screens that matter, told by the text the program draws; every
  // text goes to the narration (narration.js) as well.
  const screens = [
    {text: 'Press ENTER to begin', screen: 'title'},
    {text: 'Zolt Bikes Options', screen: 'options'},
    {text: 'Zolt Bikes Instructions', screen: 'instructions'},
    {text: 'Bikes', screen: 'match'},
    {text: 'Press a key', screen: 'roundend'},
    {text: 'GAME OVER', screen: 'gameover'},
  ];
  function textShown(text) {
    for (const listener of zoltPage.textListeners) listener(text);
    const known = screens.find(each => each.text === text);
    if (!known || known.screen === zoltPage.screen) return;
    if (known.screen === 'roundend' && zoltPage.screen === 'gameover') return;  // its own "any key"
    zoltPage.showScreen(known.screen);
  }
  zoltPage.showScreen = screen => {
    zoltPage.screen = screen;
    document.body.dataset.screen = screen;
    for (const listener of zoltPage.screenListeners) listener(screen);
  };

  // The note keeps its place when the sound starts: the first click's
  // press starts it, and the page must not move under the pointer before
  // the click lands.
  function soundState(state) {
    soundNote.style.visibility = state === 'on' ? 'hidden' : '';
    soundNote.setAttribute('aria-hidden', String(state === 'on'));
    if (state !== 'on') {
      soundNote.textContent = state === 'blocked'
          ? 'This browser keeps the sound off: allow sound for this page in its settings, then reload.'
          : 'This browser gives the page no sound; the game plays on silently.';
    }
  }

  function programEnded(code) {
    test.exitCode = code;
    zoltPage.screen = 'ended';
    document.body.dataset.screen = 'ended';
    ended.replaceChildren();
    const line = document.createElement('p');
    if (replayText !== null) {
      line.textContent = code === 0 ? 'The recording has ended. ' : 'This recording cannot be played. ';
      ended.append(line, againLink('Play', playSearch()), ' ', againLink('Watch it again', location.search));
    } else {
      line.textContent = code === 0 ? 'The game has ended. ' : 'The game has stopped. ';
      ended.append(line, againLink('Play again', location.search));
    }
    screenSaid.textContent = line.textContent;
    textScreen.hidden = false;
  }

  // The offline copy: the service worker keeps this version's files.
  if (!testMode && 'serviceWorker' in navigator) {
    navigator.serviceWorker.register('service_worker.js').catch(error => console.warn(
        'ZoltBikes will not play offline: ' + error.message));
  }

  const test = {
    ready: false,
    shots: {},
    keysWanted: 0,
    trace: null,
    exitCode: null,
    // Plays as a person would, after the test has had its look at the files.
    startPlaying() {
      Module.callMain(programArguments());
    },
    // `more`: the friend's options, for a script against another page.
    start(script, typed, more = []) {
      Module.FS.writeFile('/script.txt', script);
      Module.callMain(['--script', '/script.txt'].concat(typed ? ['--typed'] : [], more));
    },
  };

  window.Module = {
    canvas,
    print,
    printErr,
    locateFile: path => path.endsWith('.wasm') ? document.documentElement.dataset.program : path,
    onRuntimeInitialized() {
      zoltPage.fitPicture();
      const friend = zoltPage.friend;
      if (testMode) test.ready = true;
      else if (friend && friend.holdsStart) friend.whenReady(more => Module.callMain(programArguments().concat(more)));
      else Module.callMain(programArguments());
    },
    zoltPage: {
      toggleFullscreen,
      friendStatus: text => zoltPage.friend.status(text),
      friendEnded: text => zoltPage.friend.ended(text),
      programEnded,
      textShown,
      soundState,
      pictureResized: () => zoltPage.fitPicture(),
      // The title's text is drawn last: the first picture after it is whole.
      presented() {
        for (const listener of zoltPage.frameListeners) listener();
        if (zoltPage.screen !== 'title' || zoltPage.titleCompleteMs !== null) return;
        zoltPage.titleCompleteMs = performance.now();
      },
      test: testMode && {
        shotTaken(name, pixels) {
          test.shots[name] = pixels;
        },
        keysWanted(count) {
          test.keysWanted += count;
        },
        runFinished(trace) {
          test.trace = trace;
        },
      },
    },
  };
  if (testMode) window.zoltTest = test;
  return zoltPage;
})();
