// The keys panel, the page's counterpart of the window program's keys.conf:
// each player's left and right may have one more key of the player's
// choosing, by its place on the keyboard, kept in this browser. A chosen
// key stands for A, D or a cursor key and does nothing else. Keys by place
// are named as the player's keyboard shows them, where the browser tells
// (its layout map), else as a US keyboard has them.
import {page} from './page.js';

(() => {
  const table = document.getElementById('keys-table');
  // Named as in keys.conf.
  const actions = Object.entries(page.steeringPlaces).flatMap(([player, sides]) =>
    Object.entries(sides).map(([side, place]) =>
      ({name: `player${player}.${side}`, label: `Player ${player} ${side}`, standsFor: place})));
  let chosen = {};
  try {
    chosen = JSON.parse(localStorage.getItem('zoltKeys') || '{}') || {};
  } catch {
    chosen = {};
  }
  const save = () => {
    try {
      localStorage.setItem('zoltKeys', JSON.stringify(chosen));
    } catch {
      // kept for this visit only
    }
  };
  let layout = null;
  const usName = code => code.replace(/^Key|^Digit/, '').replace(/^Arrow(.*)/, 'cursor $1').replace(/^Numpad/, 'keypad ');
  page.keyCap = code => {
    const cap = layout && layout.get(code);
    return cap && cap.trim() ? cap.toUpperCase() : usName(code);
  };
  function nameKeys() {
    for (const element of document.querySelectorAll('[data-key]')) element.textContent = page.keyCap(element.dataset.key);
    show();
  }
  if (navigator.keyboard && navigator.keyboard.getLayoutMap) {
    navigator.keyboard.getLayoutMap().then(map => {
      layout = map;
      nameKeys();
    }, () => {});
  }

  page.keyStandsFor = code => {
    const action = actions.find(each => chosen[each.name] === code);
    return action ? action.standsFor : null;
  };

  const buttons = new Map();
  function show() {
    for (const action of actions) {
      const code = chosen[action.name];
      buttons.get(action.name).textContent = code ? page.keyCap(code) : 'none chosen';
    }
  }
  for (const action of actions) {
    const row = table.insertRow();
    const label = row.insertCell();
    label.textContent = action.label;
    label.id = `keys-${action.name.replace('.', '-')}`;
    // Named by its row and its own words ("Player 1 left none chosen"), as
    // a voice control user sees and says it.
    const button = document.createElement('button');
    button.type = 'button';
    button.id = `${label.id}-key`;
    button.setAttribute('aria-labelledby', `${label.id} ${button.id}`);
    row.insertCell().append(button);
    buttons.set(action.name, button);
    button.addEventListener('click', () => {
      page.takingKey = true;
      button.textContent = 'press a key';
      const take = event => {
        if (event.key === 'Tab' || ['Shift', 'Control', 'Alt', 'Meta'].includes(event.key)) return;
        event.preventDefault();
        event.stopPropagation();
        removeEventListener('keydown', take, true);
        page.takingKey = false;
        if (event.key !== 'Escape') {
          for (const other of actions) if (chosen[other.name] === event.code) delete chosen[other.name];
          chosen[action.name] = event.code;
          save();
        }
        show();
      };
      addEventListener('keydown', take, true);
    });
  }
  document.getElementById('keys-reset').addEventListener('click', () => {
    chosen = {};
    save();
    show();
  });
  show();
})();
