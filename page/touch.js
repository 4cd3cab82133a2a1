// The touch controls: on a coarse pointer (or on request, ?touch or the
// page's button) the screen, the menu's keys and each player's left and
// right fill the first screenful. A touch types what the key it stands for
// types; a steering button turns once however long it is held (a resting
// thumb is normal), unless the player chose repeat, and a menu button
// repeats as a held key does. On a tablet both players have theirs, on
// their own side; on a phone the one person's, against the computer unless
// the player chose a person; in a friend's room the player this page is.
import {friend} from './friend.js';
import {page} from './page.js';

(() => {
  const touch = document.getElementById('touch');
  const toggle = document.getElementById('touch-toggle');
  const computerButton = document.getElementById('touch-computer');
  const canvas = document.getElementById('screen');
  const query = new URLSearchParams(location.search);
  const coarse = matchMedia('(pointer: coarse)');
  const repeatChoice = document.getElementById('touch-repeat');
  const inRoom = () => Boolean(friend && friend.holdsStart);
  const {stored, store} = page;

  // Room for two players' keys beside the screen: a tablet, not a phone.
  const roomForTwo = () => Math.min(innerWidth, innerHeight) >= 600;
  // The player the one pair of keys steers: this page's in a room, else the
  // one a person rides.
  const personPlayer = () => {
    if (inRoom()) return friend.state.player || 1;
    return page.riderLevel(1) !== 0 && page.riderLevel(2) === 0 ? 2 : 1;
  };

  function layOut() {
    const on = toggle.getAttribute('aria-pressed') === 'true';
    touch.hidden = !on;
    const two = on && roomForTwo() && !inRoom();
    document.body.classList.toggle('touch', on);
    document.body.classList.toggle('touch-two', two);
    document.body.classList.toggle('touch-one', on && !two);
    for (const player of [1, 2]) {
      const zones = document.getElementById(`zones-${player}`);
      zones.hidden = two ? page.riderLevel(player) !== 0 : player !== personPlayer();
    }
    const other = 3 - personPlayer();
    computerButton.setAttribute('aria-pressed', String(page.riderLevel(other) !== 0));
    computerButton.textContent = page.riderLevel(other) !== 0 ? 'Against a person' : 'Against the computer';
    computerButton.dataset.on = inRoom() ? 'never' : 'title';
    showMenuKeys(page.screen);
    canvas.setAttribute('aria-label', on ? 'The game\'s screen. A tap on it answers its prompts; the buttons play the game.'
                                         : 'The game\'s screen. Keys typed here play the game.');
    page.fitPicture();
  }
  function showMenuKeys(screen) {
    for (const button of document.querySelectorAll('#menu-pad button')) {
      const on = button.dataset.on.split(' ');
      button.hidden = !on.includes('always') && (on.includes('never') ||
                                                 (!['unknown', 'ended'].includes(screen) && !on.includes(screen)));
    }
  }
  function setTouch(on) {
    toggle.setAttribute('aria-pressed', String(on));
    layOut();
  }
  toggle.addEventListener('click', () => setTouch(toggle.getAttribute('aria-pressed') !== 'true'));
  page.onScreen(layOut);
  addEventListener('resize', layOut);
  addEventListener('zoltroom', layOut);
  coarse.addEventListener('change', () => setTouch(coarse.matches));

  repeatChoice.checked = stored('zoltTouchRepeat') === 'on';
  repeatChoice.addEventListener('change', () => store('zoltTouchRepeat', repeatChoice.checked ? 'on' : 'off'));

  // Each control holds its key from the touch that pressed it down to the
  // touch's end, wherever the finger goes meanwhile; a steering control
  // (`once`) lets its key go at once, unless repeat was chosen.
  function holdWhilePressed(control, code, id, once = false) {
    const pressedBy = new Set();
    let keyHeld = false;
    control.addEventListener('pointerdown', event => {
      event.handledMs = performance.now();
      event.preventDefault();
      control.setPointerCapture(event.pointerId);
      if (pressedBy.size === 0) {
        page.key(id, code, true, event);
        keyHeld = !(once && !repeatChoice.checked);
        if (!keyHeld) page.key(id, code, false, event);
        control.classList.add('held');
      }
      pressedBy.add(event.pointerId);
    });
    const lifted = event => {
      if (!pressedBy.delete(event.pointerId) || pressedBy.size > 0) return;
      if (keyHeld) page.key(id, code, false, event);
      keyHeld = false;
      control.classList.remove('held');
    };
    control.addEventListener('pointerup', lifted);
    control.addEventListener('pointercancel', lifted);
    // From the keyboard (Enter or Space on the focused button): one press.
    control.addEventListener('click', event => {
      if (event.detail !== 0) return;
      page.key(id, code, true, event);
      page.key(id, code, false, event);
    });
    control.addEventListener('contextmenu', event => event.preventDefault());
  }
  for (const zone of document.querySelectorAll('.zone')) {
    const code = page.steeringPlaces[zone.dataset.player][zone.dataset.side];
    holdWhilePressed(zone, code, `touch-${zone.dataset.player}-${zone.dataset.side}`, true);
  }
  for (const button of document.querySelectorAll('#menu-pad button[data-code]')) {
    holdWhilePressed(button, button.dataset.code, `touch-${button.dataset.code}`);
  }
  computerButton.addEventListener('click', () => {
    const other = 3 - personPlayer();
    const person = page.riderLevel(other) !== 0;
    if (page.chooseRider(other, person ? 0 : page.defaultLevel)) store('zoltPhoneRival', person ? 'person' : 'computer');
  });
  // Full screen and mute within a thumb's reach: the page's own buttons.
  for (const button of document.querySelectorAll('#menu-pad [data-click]')) {
    const target = document.getElementById(button.dataset.click);
    button.addEventListener('click', () => target.click());
    if (target.hasAttribute('aria-pressed')) {
      new MutationObserver(() => {
        button.setAttribute('aria-pressed', target.getAttribute('aria-pressed'));
        button.textContent = target.firstChild.textContent.trim();
      }).observe(target, {attributes: true, attributeFilter: ['aria-pressed']});
    }
  }

  // A tap on the picture answers what it asks: "Press ENTER to begin" at
  // the title, "Press a key" after a round and the game; in play it does
  // nothing, and no drag that starts on it scrolls the page.
  const answers = {title: 'Enter', roundend: 'Space', gameover: 'Space', instructions: 'Space'};
  const screenBox = document.getElementById('screen-box');
  let downAt = null;
  screenBox.addEventListener('pointerdown', event => {
    downAt = {x: event.clientX, y: event.clientY};
  });
  screenBox.addEventListener('pointerup', event => {
    const code = answers[page.screen];
    const moved = !downAt || Math.hypot(event.clientX - downAt.x, event.clientY - downAt.y) > 12;
    if (event.pointerType === 'mouse' || moved || !code || toggle.getAttribute('aria-pressed') !== 'true') return;
    page.key('touch-picture', code, true, event);
    page.key('touch-picture', code, false, event);
  });

  const touching = query.has('touch') || coarse.matches;
  if (touching && !inRoom() && !roomForTwo() && stored('zoltPhoneRival') !== 'person') page.startWithComputer(2);
  setTouch(touching);
})();
