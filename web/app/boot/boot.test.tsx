import { describe, expect, it, vi } from "vitest";
import { dropMissingSessionEvents } from "./crashReporting";
import { bindReloadKey, isReloadKey } from "./reloadKey";

describe("crash-report filter", () => {
  it.each([
    [{ exception: { values: [{ value: "No session was found with id sess_123" }] } }, true],
    [{ exception: { values: [{ value: "TypeError: x is undefined" }, { value: "No session was found with id" }] } }, false],
    [{ exception: { values: [] } }, false],
    [{}, false],
  ])("%j dropped: %s", (event, dropped) => {
    expect(dropMissingSessionEvents(event)).toBe(dropped ? null : event);
  });
});

describe("reload key", () => {
  it.each([
    [{ key: "r", ctrlKey: true }, true],
    [{ key: "r", metaKey: true }, true],
    [{ key: "R", ctrlKey: true, shiftKey: true }, false],
    [{ key: "r" }, false],
  ])("%j reloads: %s", async (init, reloads) => {
    const reload = vi.fn();
    const unbind = bindReloadKey(reload);
    const event = new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init });
    document.dispatchEvent(event);
    unbind();
    expect(event.defaultPrevented).toBe(reloads);
    expect(isReloadKey(event)).toBe(reloads);
    // A key left alone starts nothing that could reload later.
    if (reloads) await vi.waitFor(() => expect(reload).toHaveBeenCalledTimes(1));
    else expect(reload).not.toHaveBeenCalled();
  });
});
