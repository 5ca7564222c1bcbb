// Waiting for real I/O in tests that fake their timers: these helpers run on
// setImmediate and performance.now, which the chat tests never fake.

/** Resolves once the predicate holds; fails with `what` after `timeoutMs` of real time. */
export async function waitUntil(
  predicate: () => boolean | Promise<boolean>,
  what = "condition",
  timeoutMs = 5_000,
): Promise<void> {
  const start = performance.now();
  while (!(await predicate())) {
    if (performance.now() - start > timeoutMs) throw new Error(`timed out waiting for ${what}`);
    await new Promise<void>((resolve) => setImmediate(resolve));
  }
}

/** Lets real I/O that is already under way arrive (a few milliseconds of real time). */
export async function letIoSettle(ms = 30): Promise<void> {
  const start = performance.now();
  while (performance.now() - start < ms) await new Promise<void>((resolve) => setImmediate(resolve));
}

/** A deterministic stand-in for Math.random (mulberry32). */
export function seededRandom(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4_294_967_296;
  };
}
