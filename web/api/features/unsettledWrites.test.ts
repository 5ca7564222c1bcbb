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
    watchUnsettledWrite(client, [["teams"]]);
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

  it.each([
    [TIMED_OUT, true],
    [CANCELLED, true],
    [new Error(TIMED_OUT), true],
    ["A team of that name exists", false],
    [new Error("Session expired"), false],
    [undefined, false],
  ])("%s may still land: %s", (error, lands) => expect(mayStillLand(error)).toBe(lands));
});
