// The page around the game: its controls (the computer riders among them),
// the end of the program, and the test mode (?test) in which a browser test
// runs a key script.
'use strict';
(() => {
  const screenBox = document.getElementById('screen-box');
  const textScreen = document.getElementById('text-screen');
  const printed = document.getElementById('printed');
  const ended = document.getElementById('ended');
  const muteButton = document.getElementById('mute');
  const testMode = new URLSearchParams(location.search).has('test');

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else screenBox.requestFullscreen().catch(() => {});
  }
  function setMuted(on) {
    muteButton.setAttribute('aria-pressed', String(on));
    muteButton.textContent = on ? 'Sound on' : 'Mute';
    Module.zoltHost.setMuted(on);
  }
  // The buttons never take the keyboard's focus: Space and Enter are the game's.
  for (const button of document.querySelectorAll('#controls button')) {
    button.addEventListener('mousedown', event => event.preventDefault());
  }
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  muteButton.addEventListener('click', () => setMuted(muteButton.getAttribute('aria-pressed') !== 'true'));

  // The computer riders: ?computer=PLAYER:LEVEL, once per player, given to
  // the program as its --computer options. A choice loads the page again.
  // BEGIN computer levels: written from platform/machine/computer_riders.h by ZOLT_UPDATE_GOLDENS=1 ctest -R ComputerLevels
  const levels = ['Person', 'Novice', 'Amateur', 'Racer', 'Expert', 'Champion'];
  const defaultLevel = '3';
  // END computer levels
  const query = new URLSearchParams(location.search);
  const computerOptions = [];
  for (const select of document.querySelectorAll('#computer-riders select')) {
    levels.forEach((name, level) => select.add(new Option(level === 0 ? name : `Computer: ${name}`, String(level))));
    const chosen = query.getAll('computer').find(value => value.split(':')[0] === select.name);
    if (chosen) {
      select.value = chosen.split(':')[1] || defaultLevel;
      computerOptions.push('--computer', chosen);
    }
    select.addEventListener('change', () => {
      const next = new URLSearchParams(location.search);
      next.delete('computer');
      for (const each of document.querySelectorAll('#computer-riders select')) {
        if (each.value !== '0') next.append('computer', `${each.name}:${each.value}`);
      }
      location.search = next.toString();
    });
  }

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
  if (replayText !== null) {
    document.getElementById('replay-note').hidden = false;
    downloadLink.hidden = true;
  }
  const programArguments = () => {
    if (replayText === null) return computerOptions.concat(['--record', recordingFile]);
    Module.FS.writeFile(replayFile, replayText);
    return ['--replay', replayFile];
  };

  // What the program prints goes to the text screen, shown when it ends.
  const print = line => {
    printed.textContent += line + '\n';
  };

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
    canvas: document.getElementById('screen'),
    print,
    printErr: line => {
      print(line);
      console.warn(line);
    },
    onRuntimeInitialized() {
      const friend = window.zoltFriend;
      if (testMode) test.ready = true;
      else if (friend && friend.holdsStart) friend.whenReady(more => Module.callMain(programArguments().concat(more)));
      else Module.callMain(programArguments());
    },
    zoltPage: {
      toggleFullscreen,
      friendStatus: text => window.zoltFriend.status(text),
      friendEnded: text => window.zoltFriend.ended(text),
      programEnded(code) {
        test.exitCode = code;
        ended.textContent = `The program has ended (exit code ${code}). Reload the page to play again.`;
        textScreen.hidden = false;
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
})();
