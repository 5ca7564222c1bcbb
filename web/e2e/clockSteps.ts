import { expect } from "vitest";
import type { Page } from "playwright-core";
import { requestsRunning } from "./pageRequests";

export interface ClockSteps {
  /** How far the page clock may have to go before `done` holds. */
  within?: number;
  /**
   * How far one step moves it. The steps stay far under the REST client's
   * limit: a request that is only slow on a busy machine is not timed out by
   * one jump.
   */
  step?: number;
}

/**
 * Moves the page's installed clock on a few seconds at a time until `done`
 * holds, so a limit the app keeps on its own clock passes without the test
 * waiting it out. Before each step it waits until the stand-in has answered
 * every platform request of the page that no fault of its keeps back, so
 * the clock never runs past the REST client's limit on a request that is
 * only slow. How many steps it takes depends on the page clock alone: a
 * slow machine makes each step slower, never fewer of them fit. Once the
 * clock has gone `within` and `done` still fails, what is left is the page's
 * answer to the last step, waited for like any other.
 */
export async function advanceClockUntil(page: Page, done: () => Promise<boolean>, { within = 300_000, step = 3_000 }: ClockSteps = {}): Promise<void> {
  for (let moved = 0; moved < within; moved += step) {
    if (await done()) return;
    await expect.poll(() => requestsRunning(page), { message: "the page's platform requests are still being answered" }).toBe(0);
    await page.clock.fastForward(step);
  }
  await expect.poll(done, { message: `not done after ${within / 1000} s on the page clock` }).toBe(true);
}
