// Room codes: codeLength letters of the code alphabet from the system's
// cryptographic random source, 32^8 = 2^40 of them.
import {randomInt} from 'node:crypto';
import {codeAlphabet, codeLength} from './messages.mjs';

export const codeCount = codeAlphabet.length ** codeLength;

export function newCode() {
  let code = '';
  for (let i = 0; i < codeLength; i++) code += codeAlphabet[randomInt(codeAlphabet.length)];
  return code;
}
