import { randomUUID } from "node:crypto";
import { vi } from "vitest";
import { TEST_WAIT_MS } from "./testWaits";

// Tests that reach a loopback service wait for its answers; on a busy
// machine a second is not always enough.
const waitForWithOneSecond = vi.waitFor;
vi.waitFor = ((callback, options) =>
  waitForWithOneSecond(callback, typeof options === "number" ? options : { timeout: TEST_WAIT_MS, ...options })) as typeof vi.waitFor;

// The test environment lends Node.js's BroadcastChannel, which reaches every
// thread of the process: a file heard what the files running beside it, or
// before it on the same worker, posted to their windows. Each file is a page
// of its own, and its channels reach only its own windows.
if (typeof BroadcastChannel !== "undefined") {
  const ProcessWideChannel = BroadcastChannel;
  const page = randomUUID();
  class PageChannel extends ProcessWideChannel {
    constructor(name: string) {
      super(`${page}:${name}`);
    }
    override get name(): string {
      return super.name.slice(page.length + 1);
    }
  }
  // Defined rather than assigned: the vm pool's Node.js context holds it as a
  // read-only value.
  Object.defineProperty(globalThis, "BroadcastChannel", { configurable: true, writable: true, value: PageChannel });
}

// The DOM matchers and the React renderer take a good part of a second to
// load, so a file that runs without a DOM does without them.
if (typeof document !== "undefined") await import("./vitest.domSetup");
