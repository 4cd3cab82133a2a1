// Properties of the lobby's message parser: it never throws, passes every
// well-formed message on field for field, and refuses every message with a
// field added, removed, of another type or too long.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import fc from 'fast-check';
import {normalCode, parseClientMessage} from '../../../servers/lobby/messages.mjs';
import {newCode} from '../../../servers/lobby/codes.mjs';

const printable = most => fc.string({unit: fc.integer({min: 0x20, max: 0x7e}).map(c => String.fromCharCode(c)),
                                     maxLength: most});
const valid = fc.oneof(
  fc.record({type: fc.constant('create'), version: fc.integer({min: 0, max: 1000}),
             kind: fc.constantFrom('browser', 'desktop')}),
  fc.record({type: fc.constant('join'), version: fc.integer({min: 0, max: 1000}), kind: fc.constantFrom('browser', 'desktop'),
             room: printable(16)}),
  fc.record({type: fc.constantFrom('offer', 'answer'),
             sdp: fc.array(printable(80), {minLength: 1, maxLength: 20}).map(lines => lines.join('\r\n'))
                 .filter(sdp => sdp.length > 0)}),
  fc.record({type: fc.constant('candidate'), candidate: printable(300), sdpMid: fc.option(printable(32)),
             sdpMLineIndex: fc.option(fc.integer({min: 0, max: 15}))}),
  fc.record({type: fc.constantFrom('ready', 'leave')}),
);

test('any text: no throw, and either null or a message of a known type', () => {
  fc.assert(fc.property(fc.oneof(fc.string(), fc.json(), valid.map(m => JSON.stringify(m))), text => {
    const message = parseClientMessage(text);
    assert.ok(message === null || ['create', 'join', 'offer', 'answer', 'candidate', 'ready', 'leave'].includes(message.type));
  }), {numRuns: 5000});
});

test('a well-formed message comes out field for field', () => {
  fc.assert(fc.property(valid, message => {
    const text = JSON.stringify(message);
    assert.deepEqual(parseClientMessage(text), JSON.parse(text));
  }), {numRuns: 3000});
});

test('a field added, removed, of another type or too long: refused', () => {
  // Values that no field takes.
  const wrong = fc.constantFrom(true, [], {}, 1.5, 'x'.repeat(13000));
  const broken = valid.chain(message => {
    const names = Object.keys(message).filter(name => name !== 'type');
    const text = JSON.stringify(message);
    const changes = [
      fc.constant(JSON.stringify({...message, extra: 1})),
      fc.constant(text.replace('{', '{"__proto__":{"type":"ready"},')),
      fc.constantFrom('Offer', 42, null, 'hello').map(type => JSON.stringify({...message, type})),
      fc.constant(`[${text}]`),
    ];
    if (names.length) {
      changes.push(fc.constantFrom(...names).map(name => {
        const copy = {...message};
        delete copy[name];
        return JSON.stringify(copy);
      }));
      changes.push(fc.tuple(fc.constantFrom(...names), wrong).map(([name, value]) => JSON.stringify({...message, [name]: value})));
    }
    return fc.oneof(...changes);
  });
  fc.assert(fc.property(broken, text => {
    assert.equal(parseClientMessage(text), null, text.slice(0, 200));
  }), {numRuns: 3000});
});

test('codes: every new one reads back; typed forms normalise; others are no code', () => {
  for (let i = 0; i < 1000; i++) {
    const code = newCode();
    assert.equal(normalCode(code), code);
    assert.equal(normalCode(`${code.slice(0, 4)}-${code.slice(4)}`.toLowerCase()), code);
  }
  for (const text of ['', 'ABCD', 'ABCDEFGHJ', 'ABCDEFG0', 'ABCDEFGI', 'ABCD EFG', 'ÄBCDEFGH']) {
    assert.equal(normalCode(text), null, text);
  }
});
