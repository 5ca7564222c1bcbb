// Launch at login: the host's per-user start-up registration.
import { invoke } from "../ipc";

export function isEnabled(): Promise<boolean> {
  return invoke<boolean>("plugin:autostart|is_enabled");
}

export async function enable(): Promise<void> {
  await invoke("plugin:autostart|enable");
}

export async function disable(): Promise<void> {
  await invoke("plugin:autostart|disable");
}
