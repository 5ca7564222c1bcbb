// Desktop matters the page asks of the host. Outside the host each call
// degrades to browser behaviour or to nothing.
import { emitNativeEvent } from "./events";
import { invoke, isDesktopHost, listen, listenOwnWindow, type Unlisten } from "./ipc";

export const POWER_RESUME_WINDOW_EVENT = "zelm:power-resume";

let bridgeStarted = false;

async function subscribe(event: string, start: () => Promise<Unlisten>, kept: Unlisten[]): Promise<void> {
  try {
    kept.push(await start());
  } catch (error) {
    console.warn(`[native] failed to subscribe to ${event}`, error);
  }
}

/**
 * Turns the host's events into native events. Runs once per page load; each
 * subscription stands alone, so one the host refuses leaves the rest working.
 */
export async function initNativeBridge(): Promise<void> {
  if (bridgeStarted) return;
  bridgeStarted = true;
  if (!isDesktopHost()) return;

  const kept: Unlisten[] = [];
  window.addEventListener("beforeunload", () => {
    for (const unlisten of kept) void unlisten().catch(() => undefined);
  });

  await subscribe("tray-click", () => listen("tray-click", (e) => emitNativeEvent({ type: "tray-click", target: e.payload })), kept);
  await subscribe("hotkey-toggle-chat", () => listen("hotkey-toggle-chat", () => emitNativeEvent({ type: "hotkey-toggle-chat" })), kept);
  await subscribe(
    "power-resume",
    () =>
      listen("power-resume", () => {
        emitNativeEvent({ type: "power-resume" });
        window.dispatchEvent(new CustomEvent(POWER_RESUME_WINDOW_EVENT));
      }),
    kept,
  );
  await subscribe(
    "window-focus-changed",
    () =>
      listenOwnWindow<boolean>("window-focus-changed", (e) =>
        emitNativeEvent({ type: e.payload === true ? "window-focus" : "window-blur" }),
      ),
    kept,
  );
}

/** Inside the host, opens the popout chat window (or closes it when open). */
export async function togglePopoutChat(agentId?: string): Promise<void> {
  if (!isDesktopHost()) return;
  await invoke("toggle_popout_chat", { agentId: agentId ?? null });
}

/** Opens a URL in the system's default browser (a new tab outside the host). */
export async function openExternalUrl(url: string): Promise<void> {
  if (!isDesktopHost()) {
    window.open(url, "_blank", "noopener,noreferrer");
    return;
  }
  const { openUrl } = await import("./plugins/opener");
  await openUrl(url);
}

export async function setAutostartEnabled(enabled: boolean): Promise<void> {
  if (!isDesktopHost()) return;
  const autostart = await import("./plugins/autostart");
  await (enabled ? autostart.enable() : autostart.disable());
}

export async function isAutostartEnabled(): Promise<boolean> {
  if (!isDesktopHost()) return false;
  const { isEnabled } = await import("./plugins/autostart");
  return isEnabled();
}

/** Shows and focuses the window this page runs in; failures are of no interest. */
export async function showCurrentWindow(): Promise<void> {
  const label = window.__ZELM_IPC__?.metadata.currentWindow.label;
  if (!label) return;
  await invoke("plugin:window|show", { label }).catch(() => undefined);
  await invoke("plugin:window|set_focus", { label }).catch(() => undefined);
}
