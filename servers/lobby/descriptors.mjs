// The descriptors the process may open, raised to the most the system
// allows (the soft limit up to the hard one: Node has no setrlimit, but
// util-linux's prlimit sets another process's), and the budget of sockets
// that leaves once the lobby's own files, pipes and Redis have theirs.
import {execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';

const reserved = 512;

function openFilesLimit() {
  const line = readFileSync('/proc/self/limits', 'utf8').split('\n').find(each => each.startsWith('Max open files'));
  const [soft, hard] = line.slice('Max open files'.length).trim().split(/\s+/);
  const number = text => (text === 'unlimited' ? Infinity : Number(text));
  return {soft: number(soft), hard: number(hard)};
}

// {soft, hard, sockets}: the limits after raising, and the sockets budget.
export function raiseDescriptorLimit() {
  let limits = openFilesLimit();
  if (limits.soft < limits.hard && Number.isFinite(limits.hard)) {
    try {
      execFileSync('prlimit', ['--pid', String(process.pid), `--nofile=${limits.hard}:${limits.hard}`], {stdio: 'ignore'});
      limits = openFilesLimit();
    } catch {
      // no prlimit, or not allowed: the limit stays as it is
    }
  }
  return {...limits, sockets: Math.max(64, Math.min(limits.soft, 1 << 20) - reserved)};
}
