import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeIpc, type FakeIpc } from "./testing/fakeIpc";

// Each test starts from a fresh page: the bridge's run-once flag and the
// listener set are module state.
async function freshBridge() {
  vi.resetModules();
  const bridge = await import("./bridge");
  const events = await import("./events");
  return { ...bridge, ...events };
}

let fake: FakeIpc | undefined;
afterEach(() => {
  fake?.uninstall();
  fake = undefined;
  vi.restoreAllMocks();
});

describe("native listeners", () => {
  it("a listener that throws is logged and the others still hear the event", async () => {
    const { onNativeEvent, emitNativeEvent } = await freshBridge();
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const heard: string[] = [];
    onNativeEvent(() => heard.push("first"));
    onNativeEvent(() => {
      throw new Error("boom");
    });
    const off = onNativeEvent(() => heard.push("third"));
    emitNativeEvent({ type: "hotkey-toggle-chat" });
    off();
    emitNativeEvent({ type: "hotkey-toggle-chat" });
    expect(heard).toEqual(["first", "third", "first"]);
    expect(error).toHaveBeenCalledWith("[native] listener error", expect.any(Error));
  });
});

describe("initNativeBridge", () => {
  beforeEach(() => {
    fake = installFakeIpc({ label: "main" });
  });

  it("turns host events into native events and the power-resume window event", async () => {
    const { initNativeBridge, onNativeEvent, POWER_RESUME_WINDOW_EVENT } = await freshBridge();
    await initNativeBridge();
    await initNativeBridge();
    expect(fake!.callsOf("plugin:event|listen").map((a) => a.event)).toEqual([
      "tray-click",
      "hotkey-toggle-chat",
      "power-resume",
      "window-focus-changed",
    ]);
    expect(fake!.callsOf("plugin:event|listen")[3].target).toEqual({ kind: "WebviewWindow", label: "main" });

    const seen: unknown[] = [];
    onNativeEvent((e) => seen.push(e));
    const resumed = vi.fn();
    window.addEventListener(POWER_RESUME_WINDOW_EVENT, resumed);
    fake!.emit("tray-click", "settings");
    fake!.emit("hotkey-toggle-chat", null);
    fake!.emit("power-resume", null);
    fake!.emit("window-focus-changed", true, "main");
    fake!.emit("window-focus-changed", false, "main");
    window.removeEventListener(POWER_RESUME_WINDOW_EVENT, resumed);
    expect(seen).toEqual([
      { type: "tray-click", target: "settings" },
      { type: "hotkey-toggle-chat" },
      { type: "power-resume" },
      { type: "window-focus" },
      { type: "window-blur" },
    ]);
    expect(resumed).toHaveBeenCalledTimes(1);
  });

  it("a refused subscription is logged and the later ones are still made", async () => {
    const { initNativeBridge } = await freshBridge();
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    let nextId = 1;
    fake!.handle("plugin:event|listen", (args) => {
      if (args.event === "hotkey-toggle-chat") throw "Command plugin:event|listen not allowed by ACL";
      return nextId++;
    });
    await initNativeBridge();
    expect(warn).toHaveBeenCalledWith("[native] failed to subscribe to hotkey-toggle-chat", expect.anything());
    expect(fake!.callsOf("plugin:event|listen").map((a) => a.event)).toEqual([
      "tray-click",
      "hotkey-toggle-chat",
      "power-resume",
      "window-focus-changed",
    ]);
  });

  it("unsubscribes everything when the page unloads", async () => {
    const { initNativeBridge } = await freshBridge();
    await initNativeBridge();
    window.dispatchEvent(new Event("beforeunload"));
    await vi.waitFor(() => expect(fake!.listenedEvents()).toEqual([]));
  });
});

describe("host commands", () => {
  it("inside the host: popout, URL opener and launch at login go to their commands", async () => {
    fake = installFakeIpc({
      handlers: {
        toggle_popout_chat: () => null,
        "plugin:opener|open_url": () => null,
        "plugin:autostart|is_enabled": () => true,
        "plugin:autostart|enable": () => null,
        "plugin:autostart|disable": () => null,
      },
    });
    const bridge = await freshBridge();
    await bridge.togglePopoutChat("a1");
    await bridge.togglePopoutChat();
    await bridge.openExternalUrl("https://app.dev.zelm.ai/billing");
    await bridge.setAutostartEnabled(true);
    await bridge.setAutostartEnabled(false);
    expect(await bridge.isAutostartEnabled()).toBe(true);
    expect(fake.calls.map((c) => [c.cmd, c.args])).toEqual([
      ["toggle_popout_chat", { agentId: "a1" }],
      ["toggle_popout_chat", { agentId: null }],
      ["plugin:opener|open_url", { url: "https://app.dev.zelm.ai/billing", with: undefined }],
      ["plugin:autostart|enable", {}],
      ["plugin:autostart|disable", {}],
      ["plugin:autostart|is_enabled", {}],
    ]);
  });

  it("passes the host's refusal to the caller", async () => {
    fake = installFakeIpc({ handlers: { toggle_popout_chat: () => Promise.reject("Command toggle_popout_chat not allowed by ACL") } });
    const bridge = await freshBridge();
    await expect(bridge.togglePopoutChat("a1")).rejects.toThrow("not allowed by ACL");
  });

  it("outside the host: a new tab for URLs, nothing else", async () => {
    const bridge = await freshBridge();
    const open = vi.spyOn(window, "open").mockImplementation(() => null);
    await bridge.togglePopoutChat("a1");
    await bridge.setAutostartEnabled(true);
    expect(await bridge.isAutostartEnabled()).toBe(false);
    await bridge.openExternalUrl("https://app.dev.zelm.ai/billing");
    expect(open).toHaveBeenCalledWith("https://app.dev.zelm.ai/billing", "_blank", "noopener,noreferrer");
    await bridge.initNativeBridge();
  });
});
