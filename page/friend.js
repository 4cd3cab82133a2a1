// "Play a friend": a room in the lobby, made here (?friend=create) or
// joined from a link (#room=CODE) or a typed code, then a WebRTC data
// channel to the friend's page that neither orders nor resends, handed to
// the program (--friend 1 for the room's maker, 2 for the friend). What the
// lobby and the other page send is checked and, when it fails, dropped and
// counted; none of it is ever shown: the page says only its own words.
import {page} from './page.js';

// What the page's other modules import (and the tests read as window.zoltFriend).
export const friend = {};
(() => {
  // BEGIN lobby rules: written from platform/net/lobby_rules.h by ZOLT_UPDATE_GOLDENS=1 ctest -R LobbyRules
  const protocolVersion = 1;
  const codeAlphabet = '23456789ABCDEFGHJKLMNPQRSTUVWXYZ';
  const codeLength = 8;
  const refusalReasons = ['unknown-room', 'full', 'other-kind', 'version', 'already-in-room', 'too-fast', 'too-many-rooms', 'busy', 'unavailable'];
  const limits = {frameBytes: 16384, sdpChars: 12000, candidateChars: 1000, sdpMidChars: 32, roomChars: 16, seatChars: 32};
  // END lobby rules
  const query = new URLSearchParams(location.search);
  const linkRoom = new URLSearchParams(location.hash.slice(1)).get('room');
  const creating = query.get('friend') === 'create';
  const element = id => document.getElementById(id);
  const statusLine = element('friend-status');
  const normalCode = text => {
    const code = String(text).toUpperCase().replace(/-/g, '');
    return code.length === codeLength && [...code].every(letter => codeAlphabet.includes(letter)) ? code : null;
  };
  const shownCode = code => `${code.slice(0, 4)}-${code.slice(4)}`;
  // What a player types or pastes into Room code: the code, spaced or not,
  // or the whole link.
  const typedCode = text => {
    const linked = String(text).match(/[#&?]room=([^&#\s]*)/);
    return normalCode((linked ? linked[1] : String(text)).replace(/\s/g, ''));
  };
  // The room's word is also shown under the picture on a touch screen,
  // where the page's column is out of sight.
  const roomLine = element('room-line');
  const say = text => {
    statusLine.textContent = text;
    roomLine.textContent = text;
    roomLine.hidden = !text || !document.body.classList.contains('touch');
  };

  const refusals = {
    'unknown-room': 'No room has that code: check it, or ask your friend for a new link.',
    'full': 'That room already has its two players.',
    'other-kind': 'That room is for the desktop program, not the browser.',
    'version': 'The lobby runs another version of the game: reload the page.',
    'already-in-room': 'This page is in a room already.',
    'too-fast': 'Too many rooms tried from here: wait a minute and try again.',
    'too-many-rooms': 'Too many rooms are waiting from here: close one first.',
    'busy': 'The lobby is full just now: try again in a while.',
    'unavailable': 'The lobby cannot reach its rooms just now: trying again…',
  };

  // What the tests read.
  const state = {player: 0, room: null, channelOpen: false, started: false, dropped: 0, openedAt: performance.now()};
  window.zoltFriend = page.friend = Object.assign(friend, {
    state,
    // Opened to play a friend: the program waits for the channel, then
    // page.js starts it with the arguments given to runtimeReady.
    holdsStart: creating || linkRoom !== null,
    runtimeReady: null,
    // The program's own words on the match.
    status(text) {
      element('friend-match').textContent = text;
    },
    ended(text) {
      over = true;
      forgetSeat();
      state.endedWith = text;
      say(`${text} Back to the title: both players at this keyboard.`);
    },
  });

  // Typing a code or pasting a link goes to that room.
  element('friend-join').addEventListener('submit', event => {
    event.preventDefault();
    const code = typedCode(element('friend-code-input').value);
    if (!code) {
      say('A room code is eight letters and digits, like ABCD-EFGH.');
      return;
    }
    const search = new URLSearchParams(location.search);
    search.delete('friend');
    const next = `${location.pathname}${search.size ? '?' + search : ''}`;
    if (next === location.pathname + location.search) location.hash = `room=${code}`;  // reloads, below
    else location.assign(`${next}#room=${code}`);
  });
  element('friend-create').addEventListener('click', () => {
    const next = new URLSearchParams(location.search);
    next.set('friend', 'create');
    location.hash = '';
    location.search = next.toString();
  });
  window.addEventListener('hashchange', () => location.reload());
  element('friend-copy').addEventListener('click', () => {
    navigator.clipboard.writeText(element('friend-link').value).then(() => say('The link is copied.'), () => {});
  });
  if (!friend.holdsStart) return;

  element('friend').classList.add('active');
  // In a room each page is a person: no computer riders on offer.
  element('computer-riders').hidden = true;
  // When no match with a friend can be played, the game is played here at
  // once, both players at this keyboard, and the address no longer names
  // the room (a reload plays here too).
  let playingHere = false;
  const playHere = () => {
    if (state.started || playingHere) return;
    playingHere = true;
    const search = new URLSearchParams(location.search);
    search.delete('friend');
    history.replaceState(null, '', `${location.pathname}${search.size ? '?' + search : ''}`);
    friend.holdsStart = false;
    element('computer-riders').hidden = false;
    dispatchEvent(new Event('zoltroom'));
    if (friend.runtimeReady) friend.runtimeReady([]);
  };
  friend.playHere = playHere;
  if (linkRoom !== null && !normalCode(linkRoom)) {
    say('This link holds no room code: ask your friend for a new link. Meanwhile, play here.');
    playHere();
    return;
  }

  // The lobby's messages that this page takes, with their checks.
  const isText = most => value => typeof value === 'string' && value.length <= most;
  const checks = {
    created: {room: value => normalCode(value) === value, player: value => value === 1, waitSeconds: Number.isFinite,
              seat: isText(limits.seatChars), ice: value => typeof value === 'object' && value !== null},
    joined: {room: value => normalCode(value) === value, player: value => value === 2, peerKind: isText(16),
             seat: isText(limits.seatChars), ice: value => typeof value === 'object' && value !== null},
    returned: {room: value => value === state.room, player: value => value === state.player,
               peerHere: value => typeof value === 'boolean', ice: value => typeof value === 'object' && value !== null},
    'peer-joined': {peerKind: isText(16)},
    'peer-away': {}, 'peer-returned': {},
    offer: {sdp: isText(limits.sdpChars)},
    answer: {sdp: isText(limits.sdpChars)},
    candidate: {candidate: isText(limits.candidateChars),
                sdpMid: value => value === null || isText(limits.sdpMidChars)(value),
                sdpMLineIndex: value => value === null || (Number.isInteger(value) && value >= 0 && value < 16)},
    ready: {}, 'peer-left': {}, expired: {},
    refused: {reason: value => refusalReasons.includes(value)},
  };
  const checked = text => {
    let message;
    try {
      message = JSON.parse(text);
    } catch {
      return null;
    }
    if (!message || typeof message !== 'object' || !Object.hasOwn(checks, message.type)) return null;
    const fields = checks[message.type];
    if (Object.keys(message).length !== Object.keys(fields).length + 1) return null;
    return Object.entries(fields).every(([name, check]) => check(message[name])) ? message : null;
  };
  // The ICE servers and policy, as RTCPeerConnection takes them.
  const iceConfiguration = ice => {
    const urls = value => isText(512)(value) && /^(stun|turns?):/.test(value);
    const servers = Array.isArray(ice.iceServers) ? ice.iceServers.slice(0, 8) : [];
    return {
      iceServers: servers.filter(server => server && (urls(server.urls) ||
                                (Array.isArray(server.urls) && server.urls.every(urls))))
          .map(({urls: given, username, credential}) => ({urls: given, ...(isText(256)(username) ? {username} : {}),
                                                           ...(isText(256)(credential) ? {credential} : {})})),
      iceTransportPolicy: ice.iceTransportPolicy === 'relay' ? 'relay' : 'all',
    };
  };

  let lobby = null;
  const toLobby = message => {
    if (lobby.readyState === WebSocket.OPEN) lobby.send(JSON.stringify(message));
  };
  let connection = null;
  let remoteSet = false;
  const earlyCandidates = [];
  // To meet again: the seat's secret, the room's ICE configuration, and
  // when player 1 last offered a connection.
  let seat = null;
  let roomIce = null;
  let offeredAt = -Infinity;
  let over = false;  // the match with the friend has ended for good
  const channelLive = () => Module.zoltPeer.channel !== null;
  // A connection made anew waits this long for its channel before another.
  const offerPatienceMs = 5000;

  function startProgram() {
    if (!state.channelOpen || !friend.runtimeReady || state.started || playingHere) return;
    state.started = true;
    friend.runtimeReady(['--friend', String(state.player), ...(state.returning ? ['--resume'] : [])]);
  }

  // The seat's secret outlives the page (a reload, the browser started
  // again), so that the same link takes the seat back.
  const seatKey = room => `zolt-seat:${room}`;
  const keepSeat = () => {
    try {
      localStorage.setItem(seatKey(state.room), JSON.stringify({seat, player: state.player}));
    } catch {
      // A page without storage comes back only while it lives.
    }
  };
  const forgetSeat = () => {
    try {
      if (state.room) localStorage.removeItem(seatKey(state.room));
    } catch {
      // Nothing was kept.
    }
  };
  const keptSeat = room => {
    try {
      const kept = JSON.parse(localStorage.getItem(seatKey(room)));
      return kept && isText(limits.seatChars)(kept.seat) && [1, 2].includes(kept.player) ? kept : null;
    } catch {
      return null;
    }
  };

  function openChannel(channel) {
    channel.addEventListener('open', () => {
      Module.zoltPeer.attach(channel);
      if (state.channelOpen) {
        state.reconnected = (state.reconnected || 0) + 1;
        say('Your friend is back: the match goes on.');
        return;
      }
      state.channelOpen = true;
      state.channelOpenAt = performance.now();
      toLobby({type: 'ready'});
      // A touch screen's player steers by its buttons, not by keys.
      const touch = document.body.classList.contains('touch');
      const [left, right] = ['KeyA', 'KeyD'].map(code => page.keyCap(code));
      const steering = touch ? ['the blue buttons', 'the yellow buttons'] : [`${left} and ${right}`, 'the cursor keys'];
      say(state.player === 1
        ? `Your friend is here: you are player 1 (${steering[0]}), ${touch ? 'tap Start' : 'press Enter'} to start a match.`
        : `Connected: you are player 2 (${steering[1]}); your friend starts the match.`);
      startProgram();
    });
  }

  function connect(ice) {
    if (connection) connection.close();
    remoteSet = false;
    earlyCandidates.length = 0;
    roomIce = ice;
    connection = new RTCPeerConnection(iceConfiguration(ice));
    friend.connection = connection;
    connection.addEventListener('icecandidate', ({candidate}) => {
      toLobby(candidate ? {type: 'candidate', candidate: candidate.candidate, sdpMid: candidate.sdpMid,
                           sdpMLineIndex: candidate.sdpMLineIndex}
                        : {type: 'candidate', candidate: '', sdpMid: null, sdpMLineIndex: null});
    });
    connection.addEventListener('connectionstatechange', () => {
      if (connection.connectionState === 'failed' && !state.channelOpen) {
        say('No way through to your friend\'s browser: the lobby needs a TURN relay for your two networks.');
      }
    });
    connection.addEventListener('datachannel', ({channel}) => {
      // Only the channel the game opens: unordered and unresent.
      if (state.player !== 2 || channel.label !== 'zoltbikes' || channel.ordered || channel.maxRetransmits !== 0) {
        state.dropped += 1;
        channel.close();
        return;
      }
      openChannel(channel);
    });
  }

  // Player 1 offers a connection: when the friend comes, and again each
  // time the way to the friend is lost and found.
  async function offer() {
    offeredAt = performance.now();
    connect(roomIce);
    openChannel(connection.createDataChannel('zoltbikes', {ordered: false, maxRetransmits: 0}));
    await connection.setLocalDescription(await connection.createOffer());
    toLobby({type: 'offer', sdp: connection.localDescription.sdp});
  }

  // While the match goes on without a channel (a network lost, the
  // friend's page away), player 2 asks player 1 for a connection anew.
  setInterval(() => {
    if (state.player === 2 && state.started && !over && !channelLive()) toLobby({type: 'ready'});
  }, 3000);

  async function remoteDescription(description) {
    await connection.setRemoteDescription(description);
    remoteSet = true;
    for (const candidate of earlyCandidates.splice(0)) await connection.addIceCandidate(candidate).catch(() => {});
  }

  // The room's code and link for the maker to send, and what to do with them.
  function showTheRoom() {
    element('friend-room').hidden = false;
    element('friend-code').textContent = shownCode(state.room);
    element('friend-link').value = `${location.origin}${location.pathname}#room=${state.room}`;
    say('Send your friend the link or the code; the game starts when they open it.');
  }

  async function heard(message) {
    switch (message.type) {
      case 'created': {
        state.player = 1;
        state.room = message.room;
        seat = message.seat;
        keepSeat();
        // A reload opens this room again, not a new one.
        history.replaceState(null, '', `${location.pathname}${location.search.replace(/[?&]friend=create/, '')
            .replace(/^&/, '?')}#room=${message.room}`);
        showTheRoom();
        dispatchEvent(new Event('zoltroom'));
        connect(message.ice);
        break;
      }
      case 'joined':
        state.player = 2;
        state.room = message.room;
        seat = message.seat;
        keepSeat();
        say('In the room: connecting to your friend\'s browser…');
        dispatchEvent(new Event('zoltroom'));
        connect(message.ice);
        break;
      case 'peer-joined': {
        if (state.player !== 1 || connection.localDescription) return drop();
        say('Your friend is in the room: connecting to their browser…');
        await offer();
        break;
      }
      case 'returned':
        roomIce = message.ice;
        // A maker back before the friend came still has a link to send.
        if (state.player === 1 && !message.peerHere && !state.started) showTheRoom();
        if (!connection) {
          if (element('friend-room').hidden) say('Back in the room: reaching your friend\'s browser…');
          connect(message.ice);
        }
        if (message.peerHere && state.player === 1) await offer();
        break;
      case 'peer-away':
        if (!over) say('Your friend\'s page lost the lobby: the match waits for them to come back.');
        break;
      case 'peer-returned':
        if (state.player === 1) await offer();
        break;
      case 'offer':
        if (state.player !== 2) return drop();
        // Each offer is a connection of its own: a way found anew.
        if (remoteSet) connect(roomIce);
        await remoteDescription({type: 'offer', sdp: message.sdp});
        await connection.setLocalDescription(await connection.createAnswer());
        toLobby({type: 'answer', sdp: connection.localDescription.sdp});
        break;
      case 'answer':
        if (state.player !== 1 || remoteSet) return drop();
        await remoteDescription({type: 'answer', sdp: message.sdp});
        break;
      case 'candidate': {
        if (!connection) return drop();
        const candidate = {candidate: message.candidate, sdpMid: message.sdpMid, sdpMLineIndex: message.sdpMLineIndex};
        if (remoteSet) await connection.addIceCandidate(candidate).catch(() => drop());
        else if (earlyCandidates.length < 64) earlyCandidates.push(candidate);
        break;
      }
      case 'ready':
        // Player 2 without a channel: a connection anew, unless one is on its way.
        if (state.player === 1 && state.started && !over && !channelLive() &&
            performance.now() - offeredAt > offerPatienceMs) await offer();
        break;
      case 'peer-left':
        over = true;
        forgetSeat();
        state.lobbyDone = true;
        if (state.started) Module.zoltPeer.gone();
        else {
          say('Your friend left the room before the game started. Meanwhile, play here.');
          playHere();
        }
        break;
      case 'expired':
        state.lobbyDone = true;
        say('The room waited too long for your friend: create another. Meanwhile, play here.');
        playHere();
        break;
      case 'refused':
        if (message.reason === 'unavailable') {
          // The lobby's own trouble: it says so at once, and the page asks again.
          say(refusals.unavailable);
          setTimeout(() => toLobby(firstMessage()), 3000);
          break;
        }
        state.lobbyDone = true;
        state.refused = message.reason;
        if (message.reason === 'unknown-room') forgetSeat();
        if (seat && state.channelOpen) {
          // A seat not taken back: the match goes on while its channel does, and ends with it.
          seat = null;
          if (channelLive()) break;
          over = true;
          Module.zoltPeer.gone();
        }
        say(`${refusals[message.reason]} Meanwhile, play here.`);
        playHere();
        break;
    }
  }
  const drop = () => {
    state.dropped += 1;
  };

  // A page opened again on the link of a room it has a seat in goes back to it.
  const kept = linkRoom !== null && !creating ? keptSeat(normalCode(linkRoom)) : null;
  if (kept) {
    Object.assign(state, {room: normalCode(linkRoom), player: kept.player, returning: true});
    seat = kept.seat;
  }

  // The lobby, and again after its connection is lost mid-match: the seat's
  // secret takes this page's place back.
  const firstMessage = () => seat ? {type: 'return', version: protocolVersion, kind: 'browser', room: state.room, seat}
                           : creating ? {type: 'create', version: protocolVersion, kind: 'browser'}
                           : {type: 'join', version: protocolVersion, kind: 'browser', room: normalCode(linkRoom)};
  const lobbyRetryMs = 2000;
  let queue = Promise.resolve();
  function openLobby() {
    const socket = new WebSocket(`${location.protocol === 'https:' ? 'wss:' : 'ws:'}//${location.host}/lobby`);
    lobby = socket;
    socket.addEventListener('open', () => {
      if (!seat) say('Reaching the lobby…');
      toLobby(firstMessage());
    });
    socket.addEventListener('message', event => {
      const message = typeof event.data === 'string' ? checked(event.data) : null;
      if (!message) return drop();
      queue = queue.then(() => heard(message)).catch(drop);
    });
    socket.addEventListener('close', () => {
      if (seat && (state.channelOpen || state.returning) && !over) {
        setTimeout(openLobby, lobbyRetryMs);
        return;
      }
      // The lobby closes a connection left in no room: its last words stay.
      if (state.channelOpen || state.lobbyDone) return;
      say(state.room ? 'The lobby lost this room before the two of you met: make another. Meanwhile, play here.'
                     : 'The lobby cannot be reached: is the page served by the lobby? Meanwhile, play here.');
      playHere();
    });
  }
  openLobby();

  // The program may be ready before the channel is open, or after.
  friend.whenReady = start => {
    friend.runtimeReady = start;
    startProgram();
  };
})();
