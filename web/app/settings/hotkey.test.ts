import { afterEach, describe, expect, it, vi } from "vitest";
import { HOTKEY_KEY, readHotkey, writeHotkey } from "./hotkey";

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe("the hot-key text", () => {
  // navigator.platform as Chromium, Firefox and WebKitGTK report it.
  it.each([
    ["Linux x86_64", "Ctrl+Shift+A"],
    ["Linux aarch64", "Ctrl+Shift+A"],
    ["Win32", "Ctrl+Shift+A"],
    ["", "Ctrl+Shift+A"],
    ["MacIntel", "Cmd+Shift+A"],
    ["iPad", "Cmd+Shift+A"],
  ])("with nothing stored on %j names the shortcut %s", (platform, text) => {
    expect(readHotkey(platform)).toBe(text);
  });

  it("shows what was stored, the empty string too, on any system", () => {
    writeHotkey("");
    expect(readHotkey("Linux x86_64")).toBe("");
    writeHotkey("Cmd+Shift+A");
    expect(readHotkey("Linux x86_64")).toBe("Cmd+Shift+A");
    expect(localStorage.getItem(HOTKEY_KEY)).toBe("Cmd+Shift+A");
  });

  it("falls back to the system's own name when storage cannot be read", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    expect(readHotkey("Linux x86_64")).toBe("Ctrl+Shift+A");
  });
});
