// The descriptors the process may open (Node raises its soft limit to the
// hard one as it starts; LimitNOFILE= in the service's unit sets both), and
// the budget of sockets that leaves once the lobby's own files, pipes and
// Redis have theirs.
import {readFileSync} from 'node:fs';

const reserved = 512;

// {soft, hard, sockets}: the limits, and the sockets budget.
export function descriptorBudget() {
  const line = readFileSync('/proc/self/limits', 'utf8').split('\n').find(each => each.startsWith('Max open files'));
  const [soft, hard] = line.slice('Max open files'.length).trim().split(/\s+/)
      .map(text => (text === 'unlimited' ? Infinity : Number(text)));
  return {soft, hard, sockets: Math.max(64, Math.min(soft, 1 << 20) - reserved)};
}
