import { afterEach, describe, expect, it, vi } from "vitest";
import { base64ToBytes, bytesToBase64, invoke, IpcError, isDesktopHost, listen, listenOwnWindow } from "./ipc";
import { installFakeIpc, type FakeIpc } from "./testing/fakeIpc";

let fake: FakeIpc | undefined;
afterEach(() => {
  fake?.uninstall();
  fake = undefined;
});

describe("invoke", () => {
  it("is refused outside the host", async () => {
    expect(isDesktopHost()).toBe(false);
    await expect(invoke("toggle_popout_chat", { agentId: null })).rejects.toBeInstanceOf(IpcError);
  });

  it("sends the command with its arguments and resolves with the answer", async () => {
    fake = installFakeIpc({ handlers: { toggle_popout_chat: () => null } });
    expect(isDesktopHost()).toBe(true);
    await expect(invoke("toggle_popout_chat", { agentId: "a1" })).resolves.toBeNull();
    expect(fake.calls).toEqual([{ cmd: "toggle_popout_chat", args: { agentId: "a1" } }]);
  });

  it("turns the host's error text into an IpcError with that message", async () => {
    fake = installFakeIpc({
      handlers: {
        "plugin:window|set_title": () => {
          throw "Command plugin:window|set_title not allowed by ACL";
        },
      },
    });
    const error = await invoke("plugin:window|set_title").catch((e: unknown) => e);
    expect(error).toBeInstanceOf(IpcError);
    expect((error as IpcError).message).toBe("Command plugin:window|set_title not allowed by ACL");
    expect((error as IpcError).command).toBe("plugin:window|set_title");
  });
});

describe("listen", () => {
  it("delivers global events until unsubscribed", async () => {
    fake = installFakeIpc();
    const seen = vi.fn();
    const unlisten = await listen<string>("deep-link", (e) => seen(e.event, e.payload));
    expect(fake.callsOf("plugin:event|listen")[0]).toMatchObject({ event: "deep-link", target: { kind: "Any" } });

    fake.emit("deep-link", "zelm://agent/a1");
    expect(seen).toHaveBeenCalledWith("deep-link", "zelm://agent/a1");

    await unlisten();
    fake.emit("deep-link", "zelm://agent/a2");
    expect(seen).toHaveBeenCalledTimes(1);
    expect(fake.listenedEvents()).toEqual([]);
  });

  it("targets the window's own label for window events", async () => {
    fake = installFakeIpc({ label: "popout-chat" });
    const seen = vi.fn();
    await listenOwnWindow<boolean>("window-focus-changed", (e) => seen(e.payload));
    expect(fake.callsOf("plugin:event|listen")[0].target).toEqual({ kind: "WebviewWindow", label: "popout-chat" });

    fake.emit("window-focus-changed", true, "main");
    fake.emit("window-focus-changed", false, "popout-chat");
    expect(seen.mock.calls).toEqual([[false]]);
  });

  it("rejects when the host refuses the subscription", async () => {
    fake = installFakeIpc({
      handlers: {
        "plugin:event|listen": () => {
          throw "invalid event name";
        },
      },
    });
    await expect(listen("bad name", () => undefined)).rejects.toThrow("invalid event name");
  });
});

describe("base64 helpers", () => {
  it("round-trip every byte value", () => {
    const bytes = Uint8Array.from({ length: 256 }, (_, i) => i);
    expect(base64ToBytes(bytesToBase64(bytes))).toEqual(bytes);
    expect(bytesToBase64(new TextEncoder().encode("hi"))).toBe("aGk=");
  });
});
