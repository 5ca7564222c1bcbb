// Lets a browser test hold a page's scheduled renders, so that an answer can
// reach the page while a render already on its way, such as a route change,
// waits. React's scheduler runs concurrent renders (transitions) as tasks it
// posts through a MessageChannel; updates from external stores, such as the
// query cache, render at once in microtasks and go on while renders are held.
import type { Page } from "playwright-core";

declare global {
  interface Window {
    __ZELM_HELD_RENDERS__?: { hold(): void; release(): void };
  }
}

function installHold() {
  const Channel = window.MessageChannel;
  let held: (() => void)[] | null = null;
  window.MessageChannel = class extends Channel {
    constructor() {
      super();
      // The scheduler posts an empty message, nothing to transfer.
      const post = this.port2.postMessage.bind(this.port2);
      this.port2.postMessage = (message: unknown) => (held ? void held.push(() => post(message)) : post(message));
    }
  };
  window.__ZELM_HELD_RENDERS__ = {
    hold: () => void (held ??= []),
    release: () => {
      const queued = held ?? [];
      held = null;
      queued.forEach((send) => send());
    },
  };
}

/** Makes holding possible in every document the page opens from now on. */
export const allowHeldRenders = (page: Page) => page.addInitScript(installHold);

export const holdRenders = (page: Page) => page.evaluate(() => window.__ZELM_HELD_RENDERS__!.hold());

export const releaseRenders = (page: Page) => page.evaluate(() => window.__ZELM_HELD_RENDERS__!.release());
