import * as webStreams from "node:stream/web";
import "@testing-library/jest-dom/vitest";
import { cleanup, configure } from "@testing-library/react";
import { afterEach, vi } from "vitest";
import { TEST_WAIT_MS } from "./testWaits";

// A page has web streams beside its DOM. jsdom has none, and the Response it
// is given from Node.js reads only Node.js's own, so where the DOM's window is
// the global (the vm pool) Node.js's streams are lent to it as well.
for (const [name, value] of Object.entries(webStreams)) {
  if (name !== "default" && !(name in globalThis)) Object.assign(globalThis, { [name]: value });
}

configure({ asyncUtilTimeout: TEST_WAIT_MS });

afterEach(async () => {
  cleanup();
  localStorage.clear();
  // Formatting spends a budget per frame, and a hidden page's frames are
  // timers: the next test starts in a frame of its own, as a page does, not in
  // what this one's formatting left of the budget.
  if (!vi.isFakeTimers()) await new Promise((resolve) => setTimeout(resolve, 0));
});
