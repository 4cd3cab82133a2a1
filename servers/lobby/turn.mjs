// TURN credentials that expire with their room, in the scheme coturn
// (use-auth-secret, static-auth-secret) and browsers share: the name is
// "<unix expiry>:<room>", the password base64(HMAC-SHA1(secret, name)).
// The relay checks them with the secret alone; the lobby stores nothing.
import {createHmac} from 'node:crypto';

export function turnCredentials(secret, room, expiresAt) {
  const username = `${Math.ceil(expiresAt / 1000)}:${room}`;
  return {username, credential: createHmac('sha1', secret).update(username).digest('base64')};
}

// What RTCPeerConnection takes for one room, good for `seconds`: the
// operator's STUN and TURN servers as given, and the relay of `turn`
// ({urls, secret}) with this room's own credentials.
export function iceForRoom({iceServers = [], iceTransportPolicy = 'all'}, turn, room, seconds, now = Date.now()) {
  const servers = [...iceServers];
  if (turn?.secret && turn.urls?.length) {
    servers.push({urls: turn.urls, ...turnCredentials(turn.secret, room, now + seconds * 1000)});
  }
  return {iceServers: servers, iceTransportPolicy};
}
