import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { useSavingCounter } from "./useSavingCounter";
import { deferred } from "../../api/testing/deferred";

describe("useSavingCounter", () => {
  it("reports saving at once, until the last of overlapping saves settles, failed or not", async () => {
    const onSavingChange = vi.fn();
    const { result, unmount } = renderHook(() => useSavingCounter(onSavingChange));
    const first = deferred();
    const second = deferred();
    const a = result.current(() => first.promise);
    expect(onSavingChange).toHaveBeenLastCalledWith(true);
    const b = result.current(() => second.promise);

    await act(async () => {
      first.reject(new Error("refused"));
      await a.catch(() => undefined);
    });
    expect(onSavingChange).toHaveBeenLastCalledWith(true);
    await act(async () => {
      second.resolve();
      await b;
    });
    expect(onSavingChange).toHaveBeenLastCalledWith(false);

    // Closed mid-save: the parent is told the lock is off.
    void result.current(() => new Promise(() => undefined));
    unmount();
    expect(onSavingChange).toHaveBeenLastCalledWith(false);
  });
});
