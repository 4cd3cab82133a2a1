// The web host's side in the page: the canvas, the one sleep, the sound and
// the test mode's hooks. It runs inside the program's script; the page
// passes its canvas and its own hooks in Module (Module.canvas, Module.zoltPage).
Module.zoltHost = (() => {
  const page = Module.zoltPage || {};
  const canvas = Module.canvas;
  const context = canvas.getContext('2d', {alpha: false});
  const sampleRate = 48000;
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
      audioContext.resume().catch(() => {});
    } catch (error) {
      audioFailed = true;
      console.warn('ZoltBikes plays without sound: ' + error.message);
    }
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
    stats: {frames: 0, frameMs: 0, firstPictureMs: null, virtualMs: 0},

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
    present(pointer, width, height) {
      const started = performance.now();
      const text = width === 0;
      if (text) [width, height] = [640, 480];
      if (canvas.width !== width || canvas.height !== height) [canvas.width, canvas.height] = [width, height];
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
    },
    toggleFullscreen() {
      if (page.toggleFullscreen) page.toggleFullscreen();
    },
    programEnded(code) {
      if (page.programEnded) page.programEnded(code);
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
