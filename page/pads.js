// Gamepads on the page, as in the window program: read at every animation
// frame, plugged and unplugged at any time; the program's pad steering
// (the first pad plays player 2, a second player 1; left and right on the
// d-pad, the shoulders or the left stick type the player's steering keys,
// with repeat; south and start type Enter, east Esc), its buttons bound as
// the window binds them (platform/input/pad_buttons.h). Around it, the page's
// own: the first press starts the sound, the menus have buttons of their
// own, and east at the title goes back but never out of the game.
import {page} from './page.js';

(() => {
  if (!navigator.getGamepads) return;
  const note = document.getElementById('pads-note');
  // PadSteering's controls by number, each with the standard mapping's
  // buttons bound to it, and zolt_pad's events.
  // BEGIN pad bindings: written from platform/input/pad_buttons.h by ZOLT_UPDATE_GOLDENS=1 ctest -R PageTables
  const controls = [
    {control: 0, buttons: [14, 4]},  // left
    {control: 1, buttons: [15, 5]},  // right
    {control: 2, buttons: [0]},  // south
    {control: 3, buttons: [1]},  // east
    {control: 4, buttons: [9]},  // start
  ];
  const controlNumber = {left: 0, right: 1, south: 2, east: 3, start: 4};
  const padEvent = {attached: 0, detached: 1, control: 2, stick: 3};
  // END pad bindings
  const steering = [controlNumber.left, controlNumber.right];
  const east = controlNumber.east;
  // The menus' own buttons: at the title north opens the options, west the
  // instructions, back (select) puts the computer on the other bike or takes
  // it off; on the options left and right change the speed, west the radar
  // map, north flicker control, up solid walls, back clears the scores.
  const menuButtons = {
    title: {3: 'KeyO', 2: 'KeyI', 8: 'rider'},
    options: {14: 'Minus', 15: 'Equal', 2: 'KeyR', 3: 'KeyF', 12: 'KeyS', 8: 'KeyC'},
  };
  // The program's controls the page keeps from it on a screen.
  const keptOn = {title: [east], options: steering};
  const known = new Map();  // pad index: {player, held: [...], sent: [...], stick, menu}
  let soundStarted = false;

  function showPlayers() {
    const lines = [...known.values()].filter(pad => pad.player).map(pad => `${pad.name} plays player ${pad.player}.`);
    if (lines.length) {
      lines.push('A starts, Y opens the options, X the instructions, Back puts the computer on the other bike.');
    }
    note.textContent = lines.join(' ');
    note.hidden = lines.length === 0;
  }
  const pressed = (pad, button) => Boolean(pad.buttons[button] && pad.buttons[button].pressed);
  function menuPresses(pad, state) {
    const table = menuButtons[page.screen] || {};
    for (const [button, meaning] of state.menu) {
      if (pressed(pad, button)) continue;
      state.menu.delete(button);
      if (meaning !== 'rider') page.key(`pad-${pad.index}-${button}`, meaning, false);
    }
    for (const [button, meaning] of Object.entries(table)) {
      if (!pressed(pad, button) || state.menu.has(Number(button))) continue;
      state.menu.set(Number(button), meaning);
      if (meaning !== 'rider') {
        page.key(`pad-${pad.index}-${button}`, meaning, true);
      } else if (page.chooseRider) {
        const other = 3 - state.player;
        page.chooseRider(other, page.riderLevel(other) !== 0 ? 0 : page.defaultLevel);
      }
    }
  }
  function poll() {
    const seen = new Set();
    for (const pad of navigator.getGamepads()) {
      if (!pad || !pad.connected) continue;
      seen.add(pad.index);
      let state = known.get(pad.index);
      if (!state || !state.player) {
        const player = Module.zoltHost ? Module.zoltHost.pad(pad.index, padEvent.attached) : 0;
        state = {player, name: pad.id.split('(')[0].trim() || 'A gamepad', held: controls.map(() => false),
                 sent: controls.map(() => false), stick: 0, menu: new Map()};
        known.set(pad.index, state);
        if (player) showPlayers();
        if (!player) continue;  // the program has not started, or two pads play already
      }
      if (!soundStarted && pad.buttons.some(button => button && button.pressed)) {
        soundStarted = true;
        Module.zoltHost.startSound();
      }
      // The game put away: south or start brings it back, nothing reaches it.
      if (page.screen === 'away') {
        if (controls.some(({control, buttons}, i) => !state.held[i] &&
                                                     [controlNumber.south, controlNumber.start].includes(control) &&
                                                     buttons.some(button => pressed(pad, button)))) {
          page.playAgain();
        }
        controls.forEach(({buttons}, i) => {
          state.held[i] = buttons.some(button => pressed(pad, button));
        });
        continue;
      }
      const kept = keptOn[page.screen] || [];
      controls.forEach(({control, buttons}, i) => {
        const down = buttons.some(button => pressed(pad, button));
        if (down === state.held[i]) return;
        state.held[i] = down;
        if (down && kept.includes(control)) {
          if (control === east) page.say('B goes back, but never out of the game.', true);
          return;
        }
        if (!down && !state.sent[i]) return;
        state.sent[i] = down;
        Module.zoltHost.pad(pad.index, padEvent.control, control, down ? 1 : 0);
      });
      menuPresses(pad, state);
      const stick = Math.round(Math.max(-1, Math.min(1, pad.axes[0] || 0)) * 32767);
      if (stick !== state.stick && !kept.includes(controlNumber.left)) {
        state.stick = stick;
        Module.zoltHost.pad(pad.index, padEvent.stick, 0, stick);
      }
    }
    for (const [index, state] of known) {
      if (seen.has(index)) continue;
      if (state.player) Module.zoltHost.pad(index, padEvent.detached);
      known.delete(index);
      showPlayers();
    }
    requestAnimationFrame(poll);
  }
  requestAnimationFrame(poll);
})();
