import { vi } from "vitest";
import { TEST_WAIT_MS } from "./testWaits";

// Tests that reach a loopback service wait for its answers; on a busy
// machine a second is not always enough.
const waitForWithOneSecond = vi.waitFor;
vi.waitFor = ((callback, options) =>
  waitForWithOneSecond(callback, typeof options === "number" ? options : { timeout: TEST_WAIT_MS, ...options })) as typeof vi.waitFor;

// The DOM matchers and the React renderer take a good part of a second to
// load, so a file that runs without a DOM does without them.
if (typeof document !== "undefined") await import("./vitest.domSetup");
