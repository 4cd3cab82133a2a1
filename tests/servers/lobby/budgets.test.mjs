// The budgets the lobby holds its clients to: what an address is (and
// behind a proxy), the limits per address and per IPv6 /48, and who gives
// way when all is spent, plus the names a page may reach the lobby by.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {Budget, addressKeys} from '../../../servers/lobby/budgets.mjs';
import {clientAddress, hostAllowed} from '../../../servers/lobby/upgrades.mjs';

test('an address is an IPv4 address or an IPv6 /64, within its /48, however written', () => {
  const cases = [
    ['127.0.0.1', '127.0.0.1', null], ['::ffff:192.0.2.7', '192.0.2.7', null],
    ['2001:db8:1:2:3:4:5:6', '2001:db8:1:2::/64', '2001:db8:1::/48'],
    ['2001:0db8:0001:0002::9', '2001:db8:1:2::/64', '2001:db8:1::/48'],
    ['2001:db8::1', '2001:db8:0:0::/64', '2001:db8:0::/48'], ['::1', '0:0:0:0::/64', '0:0:0::/48'],
    ['FE80::1:2%eth0', 'fe80:0:0:0::/64', 'fe80:0:0::/48'],
  ];
  for (const [remote, address, prefix] of cases) assert.deepEqual(addressKeys(remote), {address, prefix}, remote);
});

test('per address, per /48, in all: a full budget takes a newcomer in place of the crowd\'s oldest', () => {
  const budget = new Budget({perAddress: 3, perPrefix: 5, total: 8});
  const take = (remote, name) => budget.take({name}, addressKeys(remote));
  const names = result => result.refused ?? result.gives?.name ?? null;
  // One /64 holds 3; its /48 holds 5 across its /64s.
  assert.deepEqual(['a1', 'a2', 'a3', 'a4'].map(name => names(take('2001:db8:1:1::1', name))),
                   [null, null, null, 'address']);
  assert.deepEqual(['b1', 'b2', 'b3'].map(name => names(take('2001:db8:1:2::1', name))), [null, null, 'prefix']);
  // 5 held; three more fill the budget.
  for (const name of ['c1', 'c2', 'c3']) assert.equal(names(take('192.0.2.1', name)), null);
  // Full: someone alone takes the place of the oldest of the most crowded
  // address (a: 3, c: 3; a reached 3 first)...
  assert.equal(names(take('192.0.2.9', 'd1')), 'a1');
  // ...but an address as crowded as the crowd, less one, takes nobody's.
  assert.equal(names(take('192.0.2.9', 'd2')), 'c1');
  assert.equal(names(take('192.0.2.9', 'd3')), 'full');
  assert.equal(budget.size, 8);
  // A place given up is free again, and a holder that has none gives nothing up.
  budget.remove(budget.held.get('192.0.2.9').values().next().value);
  budget.remove({name: 'stranger'});
  assert.equal(budget.size, 7);
  assert.equal(names(take('192.0.2.9', 'd4')), null);

  // Told which holders are idle, an address as crowded as any gives up its
  // own oldest idle one rather than be refused; never a busy one.
  const idleFirst = new Budget({perAddress: 3, total: 4});
  const idle = holder => !holder.busy;
  const held = [['192.0.2.1', 'x1', true], ['192.0.2.1', 'x2'], ['192.0.2.2', 'y1', true], ['192.0.2.2', 'y2', true]];
  for (const [remote, name, busy] of held) idleFirst.take({name, busy}, addressKeys(remote), idle);
  assert.equal(idleFirst.take({name: 'x3'}, addressKeys('192.0.2.1'), idle).gives.name, 'x2');
  assert.equal(idleFirst.take({name: 'y3'}, addressKeys('192.0.2.2'), idle).refused, 'full');
});

test('the lobby is reached by an address, by localhost or by its own names, never by another name', () => {
  const names = new Set(['play.example.org']);
  const cases = [
    ['127.0.0.1:8000', true], ['[::1]:8000', true], ['203.0.113.5', true], ['localhost:8000', true],
    ['play.example.org', true], ['PLAY.example.org:443', true],
    ['attacker.example:8000', false], ['play.example.org.attacker.example', false], ['', false],
  ];
  for (const [host, allowed] of cases) assert.equal(hostAllowed(host, names), allowed, host);
});

test('the address counted is the socket\'s, or the one a trusted proxy added last', () => {
  const trusted = new Set(['127.0.0.1']);
  const request = (remoteAddress, forwarded) => ({socket: {remoteAddress},
                                                  headers: forwarded ? {'x-forwarded-for': forwarded} : {}});
  const cases = [
    ['127.0.0.1', '198.51.100.7, 203.0.113.9', '203.0.113.9'], ['127.0.0.1', undefined, '127.0.0.1'],
    ['192.0.2.1', '203.0.113.9', '192.0.2.1'],
  ];
  for (const [remote, forwarded, address] of cases) {
    assert.equal(clientAddress(request(remote, forwarded), trusted), address, `${remote} ${forwarded}`);
  }
});
