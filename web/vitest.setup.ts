import "@testing-library/jest-dom/vitest";
import { cleanup, configure } from "@testing-library/react";
import { afterEach, vi } from "vitest";
import { TEST_WAIT_MS } from "./testWaits";

// Tests that reach a loopback service wait for its answers; on a busy
// machine a second is not always enough.
configure({ asyncUtilTimeout: TEST_WAIT_MS });
const waitForWithOneSecond = vi.waitFor;
vi.waitFor = ((callback, options) =>
  waitForWithOneSecond(callback, typeof options === "number" ? options : { timeout: TEST_WAIT_MS, ...options })) as typeof vi.waitFor;

afterEach(() => {
  cleanup();
  localStorage.clear();
});
