import "@testing-library/jest-dom/vitest";
import { cleanup, configure } from "@testing-library/react";
import { afterEach, vi } from "vitest";
import { TEST_WAIT_MS } from "./testWaits";

configure({ asyncUtilTimeout: TEST_WAIT_MS });

afterEach(async () => {
  cleanup();
  localStorage.clear();
  // Formatting spends a budget per frame, and a hidden page's frames are
  // timers: the next test starts in a frame of its own, as a page does, not in
  // what this one's formatting left of the budget.
  if (!vi.isFakeTimers()) await new Promise((resolve) => setTimeout(resolve, 0));
});
