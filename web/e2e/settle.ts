// Waits for a page to come to rest, for the checks that need it still rather
// than for something to appear.
import type { Locator, Page } from "playwright-core";

/** Resolves once the element's finite animations and transitions, and those inside it, have finished. */
export const animationsDone = (target: Locator) =>
  target.evaluate((el) =>
    Promise.all(
      el
        .getAnimations({ subtree: true })
        .filter((a) => a.effect?.getTiming().iterations !== Infinity)
        .map((a) => a.finished),
    ).then(() => undefined),
  );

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
