import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AuthServiceUnreachable } from "../../auth/unreachable";
import type { HostAuthClient } from "../../auth/types";
import { createHostAuthLoad } from "./hostAuthLoad";

const CLIENT: HostAuthClient = { client: {}, publishableKey: "pk_test_host" };
const TIMING = { answerWithinMs: 1_000, retryAfterMs: 5_000 };
type Settle = { resolve: (c: HostAuthClient) => void; reject: (e: unknown) => void };

/** A load whose attempts the test settles one by one. */
function scriptedLoad() {
  const attempts: { resolve: (c: HostAuthClient) => void; reject: (e: unknown) => void; signal: AbortSignal }[] = [];
  const load = vi.fn(
    (signal: AbortSignal) => new Promise<HostAuthClient>((resolve, reject) => attempts.push({ resolve, reject, signal })),
  );
  return { load, attempts, last: () => attempts[attempts.length - 1] };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("loading the auth client inside the host", () => {
  it("out of reach, says so and tries again on Retry, when the machine comes online and by itself later", async () => {
    const { load, last } = scriptedLoad();
    const hostLoad = createHostAuthLoad(load, TIMING);
    hostLoad.retry();
    expect(hostLoad.getSnapshot()).toEqual({ status: "loading" });

    last().reject(new AuthServiceUnreachable());
    await vi.advanceTimersByTimeAsync(0);
    expect(hostLoad.getSnapshot()).toEqual({ status: "unreachable", retrying: false });

    hostLoad.retry();
    expect(load).toHaveBeenCalledTimes(2);
    expect(hostLoad.getSnapshot()).toEqual({ status: "unreachable", retrying: true });
    last().reject(new AuthServiceUnreachable());
    await vi.advanceTimersByTimeAsync(0);

    window.dispatchEvent(new Event("online"));
    expect(load).toHaveBeenCalledTimes(3);
    last().reject(new AuthServiceUnreachable());
    await vi.advanceTimersByTimeAsync(TIMING.retryAfterMs - 1);
    expect(load).toHaveBeenCalledTimes(3);
    await vi.advanceTimersByTimeAsync(1);
    expect(load).toHaveBeenCalledTimes(4);

    last().resolve(CLIENT);
    await vi.advanceTimersByTimeAsync(0);
    expect(hostLoad.getSnapshot()).toEqual({ status: "ready", client: CLIENT });
    // Loaded, nothing starts another attempt.
    window.dispatchEvent(new Event("online"));
    hostLoad.retry();
    await vi.advanceTimersByTimeAsync(10 * TIMING.retryAfterMs);
    expect(load).toHaveBeenCalledTimes(4);
  });

  it("an attempt unanswered past its limit is given up: Retry, the online event and the timed retry each start another, and only the newest answer counts", async () => {
    const { load, attempts } = scriptedLoad();
    const hostLoad = createHostAuthLoad(load, TIMING);
    hostLoad.retry();
    // Within its limit the attempt is waited for.
    hostLoad.retry();
    window.dispatchEvent(new Event("online"));
    await vi.advanceTimersByTimeAsync(TIMING.answerWithinMs - 1);
    expect(load).toHaveBeenCalledTimes(1);
    expect(hostLoad.getSnapshot().status).toBe("loading");
    await vi.advanceTimersByTimeAsync(1);
    expect(hostLoad.getSnapshot()).toEqual({ status: "unreachable", retrying: false });

    hostLoad.retry();
    expect(load).toHaveBeenCalledTimes(2);
    expect(attempts[0].signal.aborted).toBe(true);
    expect(hostLoad.getSnapshot()).toEqual({ status: "unreachable", retrying: true });
    // The attempt given up answers late, once a newer one runs: not used.
    attempts[0].resolve({ client: "late", publishableKey: "pk_test_late" });
    await vi.advanceTimersByTimeAsync(TIMING.answerWithinMs);
    expect(hostLoad.getSnapshot()).toEqual({ status: "unreachable", retrying: false });

    window.dispatchEvent(new Event("online"));
    expect(load).toHaveBeenCalledTimes(3);
    expect(attempts[1].signal.aborted).toBe(true);
    await vi.advanceTimersByTimeAsync(TIMING.answerWithinMs + TIMING.retryAfterMs - 1);
    expect(load).toHaveBeenCalledTimes(3);
    await vi.advanceTimersByTimeAsync(1);
    expect(load).toHaveBeenCalledTimes(4);

    attempts[3].resolve(CLIENT);
    attempts[1].reject(new Error("aborted"));
    attempts[2].resolve({ client: "late", publishableKey: "pk_test_late" });
    await vi.advanceTimersByTimeAsync(0);
    expect(hostLoad.getSnapshot()).toEqual({ status: "ready", client: CLIENT });
    expect(attempts[3].signal.aborted).toBe(false);
  });

  it.each([
    ["its client is used", (settle: Settle) => settle.resolve(CLIENT), { status: "ready", client: CLIENT }, 1],
    [
      "its failure for want of the service puts the timed retry off by nothing",
      (settle: Settle) => settle.reject(new AuthServiceUnreachable()),
      { status: "unreachable", retrying: true },
      2,
    ],
    ["any other failure ends the load as failed", (settle: Settle) => settle.reject("store unavailable"), { status: "failed" }, 1],
  ])("the late answer of an attempt given up while no newer one started: %s", async (_, settle, after, attemptsMade) => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const { load, attempts } = scriptedLoad();
    const hostLoad = createHostAuthLoad(load, TIMING);
    hostLoad.retry();
    await vi.advanceTimersByTimeAsync(TIMING.answerWithinMs + TIMING.retryAfterMs - 1);
    settle(attempts[0]);
    await vi.advanceTimersByTimeAsync(1);
    expect(hostLoad.getSnapshot()).toEqual(after);
    expect(load).toHaveBeenCalledTimes(attemptsMade);
  });

  it("any other failure ends the load as failed, and nothing tries again", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const { load, last } = scriptedLoad();
    const hostLoad = createHostAuthLoad(load, TIMING);
    const changes = vi.fn();
    hostLoad.subscribe(changes);
    hostLoad.retry();
    last().reject("store unavailable");
    await vi.advanceTimersByTimeAsync(0);
    expect(hostLoad.getSnapshot()).toEqual({ status: "failed" });
    expect(changes).toHaveBeenCalledTimes(1);

    hostLoad.retry();
    window.dispatchEvent(new Event("online"));
    await vi.advanceTimersByTimeAsync(10 * TIMING.retryAfterMs);
    expect(load).toHaveBeenCalledTimes(1);
    expect(hostLoad.getSnapshot()).toEqual({ status: "failed" });
  });
});
