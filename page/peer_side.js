// The data channel's side in the page, as the program's PeerChannel reads
// it: datagrams queued as they arrive (a bounded queue; beyond it, and
// beyond a datagram's size, they are dropped and counted), each arrival
// waking the program. The page's friend module attaches the channel once
// it is open, and says when the other page is gone.
Module.zoltPeer = (() => {
  const mostQueued = 512;
  const largest = 2048;
  const page = Module.zoltPage || {};
  const peer = {
    channel: null,
    queue: [],
    closed: false,
    stats: {sent: 0, received: 0, bytesSent: 0, bytesReceived: 0, dropped: 0},

    attach(channel) {
      peer.channel = channel;
      channel.binaryType = 'arraybuffer';
      channel.addEventListener('message', event => {
        const ok = event.data instanceof ArrayBuffer && event.data.byteLength <= largest &&
                   peer.queue.length < mostQueued;
        if (!ok) {
          peer.stats.dropped += 1;
          return;
        }
        peer.stats.received += 1;
        peer.stats.bytesReceived += event.data.byteLength;
        peer.queue.push(new Uint8Array(event.data));
        Module.zoltHost.wake();
      });
      channel.addEventListener('close', () => peer.gone());
    },
    // The program's words for the page beside the canvas.
    status(text) {
      if (page.friendStatus) page.friendStatus(text);
    },
    ended(text) {
      if (page.friendEnded) page.friendEnded(text);
    },
    // Nothing more will come from the other page.
    gone() {
      peer.closed = true;
      Module.zoltHost.wake();
    },
    send(bytes) {
      if (!peer.channel || peer.channel.readyState !== 'open') return;
      try {
        peer.channel.send(bytes.slice());
        peer.stats.sent += 1;
        peer.stats.bytesSent += bytes.length;
      } catch (error) {
        // A full send buffer is a lost datagram: the session resends.
      }
    },
    // The next datagram into `into`: its length, or -1 for none.
    take(into) {
      const next = peer.queue.shift();
      if (!next) return -1;
      into.set(next.subarray(0, into.length));
      return Math.min(next.length, into.length);
    },
  };
  return peer;
})();
