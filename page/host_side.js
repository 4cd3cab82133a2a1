// The web host's side in the page: the canvas, the one sleep, the sound, the
// way in for keys, touches and pads, and the test mode's hooks. It runs
// inside the program's script; the page passes its canvas and its own hooks
// in Module (Module.canvas, Module.zoltPage).
Module.zoltHost = (() => {
  const page = Module.zoltPage || {};
  const canvas = Module.canvas;
  const context = canvas.getContext('2d', {alpha: false});
  const sampleRate = 48000;
  // BEGIN page calls: written from platform/web/page_calls.h by ZOLT_UPDATE_GOLDENS=1 ctest -R PageTables
  const keyFlags = {down: 1, repeat: 2, shift: 4, ctrl: 8, alt: 16, meta: 32, capsLock: 64};
  // END page calls
  let wakeSleeper = null;
  let audio = null;
  let audioFailed = false;
  let muted = false;

  // Browsers let sound start only after a gesture; an error means no sound
  // at all, said once.
  function startAudio() {
    if (audio || audioFailed) return;
    try {
      const audioContext = new AudioContext({sampleRate, latencyHint: 'interactive'});
      const gain = audioContext.createGain();
      gain.gain.value = muted ? 0 : 1;
      gain.connect(audioContext.destination);
      audio = {context: audioContext, gain};
      audioContext.resume().catch(() => {}).then(soundStarted);
      // A browser may keep it suspended though the gesture came.
      setTimeout(soundStarted, 1000);
    } catch (error) {
      audioFailed = true;
      console.warn('ZoltBikes plays without sound: ' + error.message);
      if (page.soundState) page.soundState('none');
    }
  }
  function soundStarted() {
    if (page.soundState) page.soundState(audio.context.state === 'running' ? 'on' : 'blocked');
  }
  window.addEventListener('keydown', startAudio, true);
  window.addEventListener('pointerdown', startAudio, true);
  document.addEventListener('visibilitychange', () => {
    if (audio) (document.hidden ? audio.context.suspend() : audio.context.resume()).catch(() => {});
    host.wake();
  });

  const host = {
    // What the page may read: frames shown, their total cost, when the first
    // picture came, the program's clock at its last yield.
    // For the last 50 input events that made a keystroke: the delay from
    // the event to the keystroke (total), and the page's share of it, from
    // the page's handler on (ours).
    stats: {frames: 0, frameMs: 0, firstPictureMs: null, virtualMs: 0, inputMs: []},

    sleep(ms, virtualMs) {
      host.stats.virtualMs = virtualMs;
      return new Promise(resolve => {
        const finish = () => {
          clearTimeout(timer);
          wakeSleeper = null;
          resolve();
        };
        const timer = setTimeout(finish, ms);
        wakeSleeper = finish;
      });
    },
    wake() {
      if (wakeSleeper) wakeSleeper();
    },
    // A gesture the page hears that the window's listeners do not: a pad's press.
    startSound: startAudio,
    present(pointer, width, height) {
      const started = performance.now();
      const text = width === 0;
      if (text) [width, height] = [640, 480];
      if (canvas.width !== width || canvas.height !== height) {
        [canvas.width, canvas.height] = [width, height];
        if (page.pictureResized) page.pictureResized();
      }
      if (text) {
        context.fillStyle = '#000';
        context.fillRect(0, 0, width, height);
      } else {
        const pixels = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
        context.putImageData(new ImageData(pixels, width, height), 0, 0);
      }
      const stats = host.stats;
      if (!text && stats.firstPictureMs === null) stats.firstPictureMs = started;
      stats.frames += 1;
      stats.frameMs += performance.now() - started;
      if (page.presented) page.presented();
    },
    toggleFullscreen() {
      if (page.toggleFullscreen) page.toggleFullscreen();
    },
    programEnded(code) {
      if (page.programEnded) page.programEnded(code);
    },
    textShown(text) {
      if (page.textShown) page.textShown(text);
    },

    // A key went down (or up) at `event.timeStamp`: `id` names what was
    // pressed, `code` the place of the key it stands for. True when the game
    // reads it.
    key(id, code, key, down, event = {}) {
      if (!runtimeInitialized) return false;
      const handled = performance.now();
      const flags = (down ? keyFlags.down : 0) | (event.repeat ? keyFlags.repeat : 0) |
                    (event.shiftKey ? keyFlags.shift : 0) | (event.ctrlKey ? keyFlags.ctrl : 0) |
                    (event.altKey ? keyFlags.alt : 0) | (event.metaKey ? keyFlags.meta : 0) |
                    (event.getModifierState && event.getModifierState('CapsLock') ? keyFlags.capsLock : 0);
      // Not ccall, which, called while the program sleeps, answers later.
      const stack = stackSave();
      let read;
      try {
        read = Module._zolt_key(allocateUTF8OnStack(id), allocateUTF8OnStack(code), allocateUTF8OnStack(key), flags) === 1;
      } finally {
        stackRestore(stack);
      }
      if (read && down && event.timeStamp !== undefined) {
        const inputMs = host.stats.inputMs;
        const now = performance.now();
        inputMs.push({total: now - event.timeStamp, ours: now - (event.handledMs ?? handled)});
        if (inputMs.length > 50) inputMs.shift();
      }
      return read;
    },
    releaseKeys() {
      if (runtimeInitialized) Module._zolt_release_keys();
    },
    // A pad's event (see zolt_pad); gives the player it plays, 0 for none.
    pad(id, event, control = 0, value = 0) {
      return runtimeInitialized ? Module._zolt_pad(id, event, control, value) : 0;
    },
    // For the next match on; false when it cannot be (a replay, no game).
    chooseComputer(player, level) {
      return runtimeInitialized && Module._zolt_choose_computer(player, level) === 1;
    },
    // The picture's box in an output of width x height device pixels; null
    // before the program is loaded.
    pictureBox(integer, pictureWidth, pictureHeight, width, height) {
      if (!runtimeInitialized) return null;
      const at = Module._zolt_picture_box(integer ? 1 : 0, pictureWidth, pictureHeight, width, height) >> 2;
      return {x: HEAP32[at], y: HEAP32[at + 1], width: HEAP32[at + 2], height: HEAP32[at + 3]};
    },

    audioTime() {
      return audio && audio.context.state === 'running' ? audio.context.currentTime : -1;
    },
    playSamples(pointer, count, at) {
      const buffer = audio.context.createBuffer(1, count, sampleRate);
      buffer.copyToChannel(HEAPF32.subarray(pointer >> 2, (pointer >> 2) + count), 0);
      const source = audio.context.createBufferSource();
      source.buffer = buffer;
      source.connect(audio.gain);
      source.start(at);
    },
    setMuted(on) {
      muted = on;
      if (audio) audio.gain.gain.value = on ? 0 : 1;
    },

    test: {
      shotTaken(name) {
        if (page.test) page.test.shotTaken(name, context.getImageData(0, 0, canvas.width, canvas.height));
      },
      keysWanted(count) {
        if (page.test) page.test.keysWanted(count);
      },
      runFinished(trace) {
        if (page.test) page.test.runFinished(trace);
      },
    },
  };
  return host;
})();
