import { expect } from "vitest";
import type { Page } from "playwright-core";

/**
 * Moves the page's installed clock on `stepMs` at a time until `done` holds,
 * for at most `forMs` of the page's own time, then waits for `done`. After
 * each step it waits until `done` holds or one more of the reads the app
 * makes on its clock has been answered (`answered` counts them), so the
 * clock never runs ahead of a read still out and the REST client's limit
 * is never reached by steps alone.
 */
export async function advanceClockByReads(
  page: Page,
  done: () => Promise<boolean>,
  answered: () => number,
  { stepMs, forMs }: { stepMs: number; forMs: number },
): Promise<void> {
  for (let moved = 0; moved < forMs && !(await done()); moved += stepMs) {
    const before = answered();
    await page.clock.fastForward(stepMs);
    await expect.poll(async () => answered() > before || (await done())).toBe(true);
  }
  await expect.poll(done).toBe(true);
}
