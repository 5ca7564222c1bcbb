// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { EMPTY_CHAT_SNAPSHOT } from "../registry";
import type { ChatTransportSnapshot } from "../types";
import { CALL_SESSION_WAIT_MS, waitForSessionId } from "./waitForSession";

function fakeTransport() {
  let snapshot: ChatTransportSnapshot = EMPTY_CHAT_SNAPSHOT;
  const listeners = new Set<(s: ChatTransportSnapshot) => void>();
  return {
    subscribe: (l: (s: ChatTransportSnapshot) => void) => (listeners.add(l), () => listeners.delete(l)),
    getSnapshot: () => snapshot,
    emit(patch: Partial<ChatTransportSnapshot>) {
      snapshot = { ...snapshot, ...patch };
      for (const l of listeners) l(snapshot);
    },
    get listening() {
      return listeners.size;
    },
  };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("waiting for a new call's session", () => {
  it.each([
    { name: "a session id opens the call", act: (t: ReturnType<typeof fakeTransport>) => t.emit({ sessionId: "ses_9" }), outcome: "ses_9" },
    { name: "a transport error fails it", act: (t: ReturnType<typeof fakeTransport>) => t.emit({ status: "error", error: "Authentication failed" }), outcome: "Authentication failed" },
    { name: "no session within 8 s fails it", act: () => vi.advanceTimersByTime(CALL_SESSION_WAIT_MS), outcome: "timed out" },
  ])("$name", async ({ act, outcome }) => {
    const transport = fakeTransport();
    const wait = waitForSessionId(transport);
    vi.advanceTimersByTime(CALL_SESSION_WAIT_MS - 1);
    act(transport);
    await expect(wait.promise.catch((e: Error) => e.message)).resolves.toBe(outcome);
    expect(transport.listening).toBe(0);
  });

  it("a cancelled wait fails and stops listening", async () => {
    const transport = fakeTransport();
    const wait = waitForSessionId(transport);
    wait.cancel();
    await expect(wait.promise).rejects.toThrow("cancelled");
    transport.emit({ sessionId: "late" });
    expect(transport.listening).toBe(0);
  });
});
