// The hot-key text of Settings. Free text, shown back as stored; the host
// registers its own fixed shortcut and never reads this value.
export const HOTKEY_KEY = "zelm-desktop:hotkey";
export const DEFAULT_HOTKEY = "Cmd+Shift+A";
export const HOST_SHORTCUT = "Control+Shift+A";

export function readHotkey(): string {
  try {
    // The empty string is a choice of its own, so only absence falls back.
    return localStorage.getItem(HOTKEY_KEY) ?? DEFAULT_HOTKEY;
  } catch {
    return DEFAULT_HOTKEY;
  }
}

export function writeHotkey(text: string): void {
  try {
    localStorage.setItem(HOTKEY_KEY, text);
  } catch {
    // Unwritable storage: the field still shows what was typed.
  }
}
