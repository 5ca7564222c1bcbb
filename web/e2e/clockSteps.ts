import { expect } from "vitest";
import type { Page } from "playwright-core";

/**
 * Moves the page's installed clock on a few seconds at a time until `done`
 * holds, so a limit the app keeps on its own clock passes without the test
 * waiting it out. The steps stay far under the REST client's limit: a request
 * that is only slow on a busy machine is not timed out by one jump.
 */
export async function advanceClockUntil(page: Page, done: () => Promise<boolean>, stepMs = 3_000): Promise<void> {
  await expect
    .poll(async () => {
      if (await done()) return true;
      await page.clock.fastForward(stepMs);
      return done();
    })
    .toBe(true);
}
