// Waits for a page to come to rest, for the checks that need it still rather
// than for something to appear.
import type { Locator, Page } from "playwright-core";

/**
 * Resolves once the element's finite animations and transitions, and those
 * inside it, have finished or been called off (a called-off one leaves its
 * element where it rests).
 */
export const animationsDone = (target: Locator) =>
  target.evaluate((el) =>
    Promise.all(
      el
        .getAnimations({ subtree: true })
        .filter((a) => a.effect?.getTiming().iterations !== Infinity)
        .map((a) => a.finished.catch(() => undefined)),
    ).then(() => undefined),
  );

/**
 * Resolves once `shown` is on the page and the entrances under `around` (the
 * page's main area unless given) have ended. Lists there slide their items in
 * one after another, and the mouse's down and up reach the page as separate
 * steps: a button that moves between them loses the press.
 */
export async function entered(shown: Locator, around: Locator = shown.page().locator("main")) {
  await shown.waitFor();
  await animationsDone(around);
}

/**
 * Resolves once the element's scroll position and height have stayed the same
 * for `frames` frames in a row, the tasks queued before each frame included.
 */
export const scrollSettled = (target: Locator, frames = 5) =>
  target.evaluate(
    (el, needed) =>
      new Promise<void>((done) => {
        let last = "";
        let still = 0;
        const look = () => {
          const now = `${el.scrollTop} ${el.scrollHeight}`;
          still = now === last ? still + 1 : 0;
          last = now;
          if (still >= needed) done();
          else requestAnimationFrame(() => setTimeout(look, 0));
        };
        look();
      }),
    frames,
  );

/** Resolves after the page has drawn two frames and run the tasks queued before them. */
export const framesDrawn = (page: Page) =>
  page.evaluate(() => new Promise<void>((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 0)))));
