import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AuthServiceUnreachable } from "../../auth/unreachable";
import type { HostAuthClient } from "../../auth/types";
import { createHostAuthLoad } from "./hostAuthLoad";

const CLIENT: HostAuthClient = { client: {}, publishableKey: "pk_test_host" };
const TIMING = { answerWithinMs: 1_000, retryAfterMs: 5_000 };

/** A load whose attempts the test settles one by one. */
function scriptedLoad() {
  const attempts: { resolve: (c: HostAuthClient) => void; reject: (e: unknown) => void }[] = [];
  const load = vi.fn(() => new Promise<HostAuthClient>((resolve, reject) => attempts.push({ resolve, reject })));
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

  it("an attempt unanswered past the limit counts as out of reach, Retry waits for it, and its late answer is taken", async () => {
    const { load, attempts } = scriptedLoad();
    const hostLoad = createHostAuthLoad(load, TIMING);
    hostLoad.retry();
    await vi.advanceTimersByTimeAsync(TIMING.answerWithinMs - 1);
    expect(hostLoad.getSnapshot().status).toBe("loading");
    await vi.advanceTimersByTimeAsync(1);
    expect(hostLoad.getSnapshot()).toEqual({ status: "unreachable", retrying: false });

    hostLoad.retry();
    window.dispatchEvent(new Event("online"));
    expect(load).toHaveBeenCalledTimes(1);
    expect(hostLoad.getSnapshot()).toEqual({ status: "unreachable", retrying: true });
    await vi.advanceTimersByTimeAsync(TIMING.answerWithinMs);
    expect(hostLoad.getSnapshot()).toEqual({ status: "unreachable", retrying: false });

    attempts[0].resolve(CLIENT);
    await vi.advanceTimersByTimeAsync(0);
    expect(hostLoad.getSnapshot()).toEqual({ status: "ready", client: CLIENT });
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
