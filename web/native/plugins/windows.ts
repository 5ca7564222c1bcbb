// The host's window and web-view commands that open and raise other windows.
import { invoke } from "../ipc";

export interface WebviewWindowOptions {
  label: string;
  url: string;
  title: string;
  width: number;
  height: number;
  minWidth: number;
  minHeight: number;
}

export async function windowExists(label: string): Promise<boolean> {
  const labels = await invoke<unknown>("plugin:window|get_all_windows");
  return Array.isArray(labels) && labels.includes(label);
}

export async function showAndFocusWindow(label: string): Promise<void> {
  await invoke("plugin:window|show", { label });
  await invoke("plugin:window|set_focus", { label });
}

/**
 * Resolves once the host has built the window and its web view; the host
 * emits no window-created or window-error event, the answer is the signal.
 */
export async function createWebviewWindow(options: WebviewWindowOptions): Promise<void> {
  await invoke("plugin:webview|create_webview_window", { options });
}
