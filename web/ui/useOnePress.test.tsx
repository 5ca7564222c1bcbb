import { renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { useOnePress } from "./useOnePress";

function deferred() {
  let settle!: (ok: boolean) => void;
  const promise = new Promise<void>((resolve, reject) => {
    settle = (ok) => (ok ? resolve() : reject(new Error("refused")));
  });
  return { promise, settle };
}

describe("useOnePress", () => {
  it.each([
    ["succeeded", true],
    ["failed", false],
  ])("refuses a second press while the first runs, and takes one again once it has %s", async (_, ok) => {
    const { result } = renderHook(() => useOnePress());
    const first = deferred();
    const task = vi.fn(() => first.promise);
    expect(result.current(task)).toBe(true);
    expect(result.current(task)).toBe(false);
    expect(task).toHaveBeenCalledTimes(1);

    first.settle(ok);
    await vi.waitFor(() => expect(result.current(() => undefined)).toBe(true));
  });

  it("lets presses under different keys run side by side, one each", () => {
    const { result } = renderHook(() => useOnePress());
    const never = () => new Promise(() => undefined);
    expect([result.current(never, "a"), result.current(never, "b"), result.current(never, "a")]).toEqual([true, true, false]);
  });

  it("frees the press when the task throws before it returns a promise", async () => {
    const { result } = renderHook(() => useOnePress());
    expect(
      result.current(() => {
        throw new Error("boom");
      }),
    ).toBe(true);
    await vi.waitFor(() => expect(result.current(() => undefined)).toBe(true));
  });
});
