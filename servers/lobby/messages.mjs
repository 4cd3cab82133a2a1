// The lobby's reading of what a client sends: one JSON object per frame,
// of a known type with exactly its fields, each of its type and length.
// Anything else is refused here, so that nothing unchecked reaches a room
// or another player.

// BEGIN lobby rules: written from platform/net/lobby_rules.h by ZOLT_UPDATE_GOLDENS=1 ctest -R LobbyRules
export const protocolVersion = 1;
export const kinds = ['browser', 'desktop'];
export const codeAlphabet = '23456789ABCDEFGHJKLMNPQRSTUVWXYZ';
export const codeLength = 8;
export const refusalReasons = ['unknown-room', 'full', 'other-kind', 'version', 'already-in-room', 'too-fast', 'too-many-rooms', 'busy', 'unavailable'];
export const limits = {frameBytes: 16384, sdpChars: 12000, candidateChars: 1000, sdpMidChars: 32, roomChars: 16};
export const messageTypes = {fromClients: ['create', 'join', 'leave'], fromLobby: ['created', 'joined', 'refused', 'peer-joined', 'peer-left', 'expired'], passedOn: ['offer', 'answer', 'candidate', 'ready']};
// END lobby rules

const printable = /^[\x20-\x7e]*$/;
const printableLines = /^[\x20-\x7e\r\n]*$/;

const isString = (most, pattern = printable) => value =>
  typeof value === 'string' && value.length <= most && pattern.test(value);
const isNonEmptyString = (most, pattern) => value => isString(most, pattern)(value) && value.length > 0;
const isOneOf = choices => value => choices.includes(value);
const isInteger = (least, most) => value => Number.isInteger(value) && value >= least && value <= most;
const orNull = check => value => value === null || check(value);

// Every type a client may send, with the check of each of its fields.
const clientTypes = {
  create: {version: isInteger(0, 1000), kind: isOneOf(kinds)},
  join: {version: isInteger(0, 1000), kind: isOneOf(kinds), room: isString(limits.roomChars)},
  offer: {sdp: isNonEmptyString(limits.sdpChars, printableLines)},
  answer: {sdp: isNonEmptyString(limits.sdpChars, printableLines)},
  candidate: {
    candidate: isString(limits.candidateChars),
    sdpMid: orNull(isString(limits.sdpMidChars)),
    sdpMLineIndex: orNull(isInteger(0, 15)),
  },
  ready: {},
  leave: {},
};

// The types passed on to the other player of a room.
export const signalTypes = new Set(messageTypes.passedOn);

// A frame's text into a fresh message of the checked fields alone, or null.
export function parseClientMessage(text) {
  if (typeof text !== 'string' || text.length > limits.frameBytes) return null;
  let value;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return null;
  if (typeof value.type !== 'string' || !Object.hasOwn(clientTypes, value.type)) return null;
  const fields = clientTypes[value.type];
  const names = Object.keys(value);
  if (names.length !== Object.keys(fields).length + 1) return null;
  const message = {type: value.type};
  for (const name of names) {
    if (name === 'type') continue;
    if (!Object.hasOwn(fields, name) || !fields[name](value[name])) return null;
    message[name] = value[name];
  }
  return message;
}

// A code as typed ("abcd-efgh") into the code itself, or null when it
// cannot be one.
export function normalCode(text) {
  const code = text.toUpperCase().replace(/-/g, '');
  if (code.length !== codeLength) return null;
  for (const letter of code) if (!codeAlphabet.includes(letter)) return null;
  return code;
}
