// Token buckets: a burst, then a steady rate. One per connection for its
// messages, one per address for its creates and joins.

export class Bucket {
  constructor(burst, perSecond, now = Date.now()) {
    this.burst = burst;
    this.perSecond = perSecond;
    this.tokens = burst;
    this.at = now;
  }

  // Takes one token if there is one.
  take(now = Date.now()) {
    this.tokens = Math.min(this.burst, this.tokens + ((now - this.at) / 1000) * this.perSecond);
    this.at = now;
    if (this.tokens < 1) return false;
    this.tokens -= 1;
    return true;
  }

  // Full again: nothing to remember.
  full(now = Date.now()) {
    return this.tokens + ((now - this.at) / 1000) * this.perSecond >= this.burst;
  }
}

// One bucket per key (an address), forgotten once full again.
export class BucketMap {
  constructor(burst, perSecond) {
    this.burst = burst;
    this.perSecond = perSecond;
    this.buckets = new Map();
  }

  take(key, now = Date.now()) {
    let bucket = this.buckets.get(key);
    if (!bucket) {
      bucket = new Bucket(this.burst, this.perSecond, now);
      this.buckets.set(key, bucket);
    }
    return bucket.take(now);
  }

  // Drops the buckets that are full: run now and then.
  sweep(now = Date.now()) {
    for (const [key, bucket] of this.buckets) if (bucket.full(now)) this.buckets.delete(key);
  }
}
