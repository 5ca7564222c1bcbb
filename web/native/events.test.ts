// @vitest-environment node
import { beforeEach, describe, expect, it, vi } from "vitest";

// The listener sets and the kept event are module state: each test starts a fresh page.
let events: typeof import("./events");
beforeEach(async () => {
  vi.resetModules();
  events = await import("./events");
});

const settled = () => new Promise<void>((resolve) => setTimeout(resolve, 0));
const click = (target: string) => ({ type: "tray-click", target }) as const;

describe("a tray click that comes before its listener", () => {
  it("is handed to the first tray-click listener, once, even when the first subscription is dropped at once", async () => {
    const { emitNativeEvent, onNativeEvent, onNativeEventOf } = events;
    const early: unknown[] = [];
    // Listeners of every event are no taker for a tray click.
    onNativeEvent((e) => early.push(e));
    emitNativeEvent(click("other"));
    emitNativeEvent(click("settings"));
    emitNativeEvent({ type: "window-focus" });

    const dropped: unknown[] = [];
    onNativeEventOf("tray-click", (e) => dropped.push(e))();
    const heard: unknown[] = [];
    onNativeEventOf("tray-click", (e) => heard.push(e));
    await settled();
    expect(early).toEqual([click("other"), click("settings"), { type: "window-focus" }]);
    expect(dropped).toEqual([]);
    // Only the latest: the user's last choice is the one that counts.
    expect(heard).toEqual([click("settings")]);

    const later: unknown[] = [];
    onNativeEventOf("tray-click", (e) => later.push(e));
    await settled();
    expect(later).toEqual([]);
  });

  it("is not kept once a listener heard it, and other types are never kept", async () => {
    const { emitNativeEvent, onNativeEventOf } = events;
    const heard: unknown[] = [];
    const off = onNativeEventOf("tray-click", (e) => heard.push(e));
    emitNativeEvent(click("settings"));
    off();
    emitNativeEvent({ type: "window-blur" });
    emitNativeEvent({ type: "hotkey-toggle-chat" });

    const again: unknown[] = [];
    onNativeEventOf("tray-click", (e) => again.push(e));
    const blur: unknown[] = [];
    onNativeEventOf("window-blur", (e) => blur.push(e));
    await settled();
    expect(heard).toEqual([click("settings")]);
    expect(again).toEqual([]);
    expect(blur).toEqual([]);
  });

  it("reaches its listener before a click that comes after the listener subscribed", async () => {
    const { emitNativeEvent, onNativeEventOf } = events;
    emitNativeEvent(click("settings"));
    const heard: unknown[] = [];
    onNativeEventOf("tray-click", (e) => heard.push(e));
    emitNativeEvent(click("other"));
    await settled();
    expect(heard).toEqual([click("settings"), click("other")]);
  });
});
