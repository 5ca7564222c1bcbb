// How long a test waits for what it expects before it gives up: one figure
// for every kind of wait (polled expectations, DOM queries, vi.waitFor), sized
// for a two-core machine that is building something else at the same time.
export const TEST_WAIT_MS = 15_000;
