// Budgets of things the lobby holds for its clients (sockets, half-sent
// requests, connections, waiting rooms): so many per address, so many per
// IPv6 /48, so many in all. An address is an IPv4 address or an IPv6 /64,
// what one home or phone gets whole; a /48 is what one site gets, so that a
// delegated prefix cannot pass for 65,536 addresses. When the whole budget
// is spent, the newcomer may take the place of the oldest holder of the
// most crowded address, so that a crowd never keeps out someone alone.

// An address's keys: {address, prefix}, prefix null for IPv4.
export function addressKeys(remote) {
  if (remote.startsWith('::ffff:') && remote.includes('.')) return {address: remote.slice(7), prefix: null};
  if (!remote.includes(':')) return {address: remote, prefix: null};
  const [head, tail = ''] = remote.split('%')[0].split('::');
  const groups = head ? head.split(':') : [];
  const tailGroups = tail ? tail.split(':') : [];
  const full = remote.includes('::')
    ? [...groups, ...Array(8 - groups.length - tailGroups.length).fill('0'), ...tailGroups]
    : groups;
  const short = full.map(group => group.replace(/^0+(?=.)/, '').toLowerCase());
  return {address: `${short.slice(0, 4).join(':')}::/64`, prefix: `${short.slice(0, 3).join(':')}::/48`};
}

export class Budget {
  // perAddress, perPrefix, total: the most held at once.
  constructor({perAddress, perPrefix = perAddress * 4, total}) {
    Object.assign(this, {perAddress, perPrefix, total});
    this.held = new Map();  // key -> Set of holders, oldest first
    this.crowds = [];  // crowds[n]: the addresses (not /48s) holding n
    this.size = 0;
  }

  count(key) {
    return key ? this.held.get(key)?.size ?? 0 : 0;
  }

  // Takes a place for `holder` of `keys`: {refused: 'address' | 'prefix' |
  // 'full'}, or {gives: the holder who must give its place up, or null}.
  // In a full budget a holder of the most crowded address gives way, if
  // that address holds more than `keys` would with one more: its oldest
  // that `idle(holder)` picks, else its oldest. With none more crowded, the
  // newcomer's own address's oldest idle holder gives way, if `idle` is given.
  take(holder, keys, idle = null) {
    if (this.count(keys.address) >= this.perAddress) return {refused: 'address'};
    if (this.count(keys.prefix) >= this.perPrefix) return {refused: 'prefix'};
    let gives = null;
    if (this.size >= this.total) {
      gives = this.giver(this.count(keys.address) + 1, idle ?? (() => true)) ?? (idle && this.ownIdle(keys, idle));
      if (!gives) return {refused: 'full'};
      this.remove(gives);
    }
    this.add(holder, keys);
    return {gives};
  }

  giver(own, first) {
    for (let crowd = this.crowds.length - 1; crowd > own; crowd--) {
      for (const key of this.crowds[crowd] ?? []) {
        let oldest = null;
        for (const holder of this.held.get(key)) {
          if (first(holder)) return holder;
          oldest ??= holder;
        }
        return oldest;
      }
    }
    return null;
  }

  ownIdle(keys, idle) {
    for (const holder of this.held.get(keys.address) ?? []) if (idle(holder)) return holder;
    return null;
  }

  move(key, from, to) {
    this.crowds[from]?.delete(key);
    if (to > 0) (this.crowds[to] ??= new Set()).add(key);
  }

  add(holder, keys) {
    for (const key of [keys.address, keys.prefix]) {
      if (!key) continue;
      if (!this.held.has(key)) this.held.set(key, new Set());
      this.held.get(key).add(holder);
    }
    this.move(keys.address, this.count(keys.address) - 1, this.count(keys.address));
    (holder.budgetKeys ??= new Map()).set(this, keys);
    this.size++;
  }

  // Gives `holder`'s place up; nothing if it holds none.
  remove(holder, keys = holder.budgetKeys?.get(this)) {
    if (!keys || !holder.budgetKeys.delete(this)) return;
    for (const key of [keys.address, keys.prefix]) {
      const holders = key && this.held.get(key);
      holders?.delete(holder);
      if (holders && !holders.size) this.held.delete(key);
    }
    this.move(keys.address, this.count(keys.address) + 1, this.count(keys.address));
    this.size--;
  }
}
