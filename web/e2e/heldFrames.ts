// Lets a browser test hold a page's animation frames, the way a busy machine
// holds them for half a second and more, to show what the page does without
// them. Only the page's own requestAnimationFrame callbacks wait; the browser
// still draws, and the test driver's own checks still see frames.
import type { Page } from "playwright-core";

declare global {
  interface Window {
    __ZELM_HELD_FRAMES__?: { hold(): void; release(): void };
  }
}

function installHold() {
  const request = window.requestAnimationFrame.bind(window);
  const cancel = window.cancelAnimationFrame.bind(window);
  let held: Map<number, FrameRequestCallback> | null = null;
  // A held request's id, once released, stands for the browser's own.
  const released = new Map<number, number>();
  let nextId = -1;
  window.requestAnimationFrame = (callback) => {
    if (!held) return request(callback);
    held.set(nextId, callback);
    return nextId--;
  };
  window.cancelAnimationFrame = (id) => {
    if (held?.delete(id)) return;
    cancel(released.get(id) ?? id);
  };
  window.__ZELM_HELD_FRAMES__ = {
    hold: () => void (held ??= new Map()),
    release: () => {
      const queued = [...(held ?? [])];
      held = null;
      queued.forEach(([id, callback]) => released.set(id, request(callback)));
    },
  };
}

/** Makes holding possible in every document the page opens from now on. */
export const allowHeldFrames = (page: Page) => page.addInitScript(installHold);

export const holdFrames = (page: Page) => page.evaluate(() => window.__ZELM_HELD_FRAMES__!.hold());

export const releaseFrames = (page: Page) => page.evaluate(() => window.__ZELM_HELD_FRAMES__!.release());
