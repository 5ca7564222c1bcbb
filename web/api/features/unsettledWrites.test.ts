// @vitest-environment node
import { QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CANCELLED, TIMED_OUT } from "../client";
import { mayStillLand, UNSETTLED_READ_EVERY_MS, UNSETTLED_WATCH_MS, watchUnsettledWrite } from "./unsettledWrites";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("a write the app gave up on", () => {
  it("has what it would change read again now and every few seconds, for a while only", () => {
    const client = new QueryClient();
    const invalidate = vi.spyOn(client, "invalidateQueries").mockResolvedValue();
    void watchUnsettledWrite(client, [["teams"]]);
    expect(invalidate).toHaveBeenCalledTimes(1);
    expect(invalidate).toHaveBeenLastCalledWith({ queryKey: ["teams"] });

    vi.advanceTimersByTime(UNSETTLED_READ_EVERY_MS);
    expect(invalidate).toHaveBeenCalledTimes(2);
    vi.advanceTimersByTime(UNSETTLED_WATCH_MS);
    const reads = invalidate.mock.calls.length;
    expect(reads).toBe(1 + UNSETTLED_WATCH_MS / UNSETTLED_READ_EVERY_MS);
    vi.advanceTimersByTime(UNSETTLED_WATCH_MS);
    expect(invalidate).toHaveBeenCalledTimes(reads);
  });

  it("settles once the last read has, with the time that read was asked for", async () => {
    const client = new QueryClient();
    let answerLast!: () => void;
    vi.spyOn(client, "invalidateQueries").mockResolvedValue();
    const settled = vi.fn();
    const start = Date.now();
    void watchUnsettledWrite(client, [["teams"]]).then(settled);
    vi.advanceTimersByTime(UNSETTLED_WATCH_MS - UNSETTLED_READ_EVERY_MS);
    vi.spyOn(client, "invalidateQueries").mockReturnValue(new Promise<void>((answer) => (answerLast = answer)));
    vi.advanceTimersByTime(UNSETTLED_READ_EVERY_MS);
    await vi.advanceTimersByTimeAsync(0);
    expect(settled).not.toHaveBeenCalled();
    answerLast();
    await vi.waitFor(() => expect(settled).toHaveBeenCalledExactlyOnceWith(start + UNSETTLED_WATCH_MS));
  });

  it.each([
    ["a watch begun by an earlier page, with a while left", 12_000, 1 + 3, 15_000],
    ["a watch with no time left", 0, 1, 0],
    ["a watch past its end", -60_000, 1, 0],
  ])("%s reads for what is left of it and then settles", async (_, watchMs, reads, settlesAfter) => {
    const client = new QueryClient();
    const invalidate = vi.spyOn(client, "invalidateQueries").mockResolvedValue();
    const settled = vi.fn();
    const start = Date.now();
    void watchUnsettledWrite(client, [["teams"]], watchMs).then(settled);
    await vi.advanceTimersByTimeAsync(settlesAfter);
    expect(settled).toHaveBeenCalledExactlyOnceWith(start + settlesAfter);
    expect(invalidate).toHaveBeenCalledTimes(reads);
    await vi.advanceTimersByTimeAsync(UNSETTLED_WATCH_MS);
    expect(invalidate).toHaveBeenCalledTimes(reads);
  });

  it.each([
    [TIMED_OUT, true],
    [CANCELLED, true],
    [new Error(TIMED_OUT), true],
    ["A team of that name exists", false],
    [new Error("Session expired"), false],
    [undefined, false],
  ])("%s may still land: %s", (error, lands) => expect(mayStillLand(error)).toBe(lands));
});
