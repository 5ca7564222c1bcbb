// The hot-key text of Settings. Free text, shown back as stored; the host
// registers its own fixed shortcut and never reads this value.
export const HOTKEY_KEY = "zelm-desktop:hotkey";
export const HOST_SHORTCUT = "Control+Shift+A";

/** What the shortcut is called on the system the page runs on: Apple keyboards press Command for what others press Control. */
export function defaultHotkey(platform: string): string {
  return /^(Mac|iPhone|iPad|iPod)/.test(platform) ? "Cmd+Shift+A" : "Ctrl+Shift+A";
}

export function readHotkey(platform: string = navigator.platform): string {
  try {
    // The empty string is a choice of its own, so only absence falls back.
    return localStorage.getItem(HOTKEY_KEY) ?? defaultHotkey(platform);
  } catch {
    return defaultHotkey(platform);
  }
}

export function writeHotkey(text: string): void {
  try {
    localStorage.setItem(HOTKEY_KEY, text);
  } catch {
    // Unwritable storage: the field still shows what was typed.
  }
}
