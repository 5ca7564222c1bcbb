// The web UI's only channel to the native host: the IPC global that the host
// injects into the top frame of its own pages. Every other module reaches the
// host through the functions here.

import { errorText } from "../ui/errorText";

export interface HostEvent<T = unknown> {
  event: string;
  id: number;
  payload: T;
}

export type EventTarget =
  | { kind: "Any" }
  | { kind: "WebviewWindow"; label: string };

export interface ZelmIpcGlobal {
  invoke(cmd: string, args?: object): Promise<unknown>;
  transformCallback(fn: (payload: unknown) => void, once?: boolean): number;
  unregisterCallback(id: number): void;
  metadata: { currentWindow: { label: string } };
}

export interface ZelmOsInfo {
  platform: string;
  arch: string;
  family: string;
  version: string;
  os_type: string;
  exe_extension: string;
  eol: string;
}

declare global {
  interface Window {
    __ZELM_IPC__?: ZelmIpcGlobal;
    __ZELM_OS__?: ZelmOsInfo;
  }
}

/** A command the host answered with `ok: false`; the message is the host's text. */
export class IpcError extends Error {
  readonly command: string;
  constructor(command: string, message: string) {
    super(message);
    this.name = "IpcError";
    this.command = command;
  }
}

function ipcGlobal(): ZelmIpcGlobal | undefined {
  return typeof window === "undefined" ? undefined : window.__ZELM_IPC__;
}

/** True when the page runs inside the host (asked at call time). */
export function isDesktopHost(): boolean {
  return ipcGlobal() != null;
}

export function currentWindowLabel(): string | null {
  return ipcGlobal()?.metadata.currentWindow.label ?? null;
}

export function hostOsInfo(): ZelmOsInfo | null {
  return typeof window === "undefined" ? null : (window.__ZELM_OS__ ?? null);
}

/**
 * Sends one command to the host. Rejects with an `IpcError` carrying the
 * host's error text, or when the page is not inside the host.
 */
export async function invoke<T = unknown>(cmd: string, args: object = {}): Promise<T> {
  const ipc = ipcGlobal();
  if (!ipc) throw new IpcError(cmd, "not running inside the desktop host");
  try {
    return (await ipc.invoke(cmd, args)) as T;
  } catch (error) {
    if (error instanceof Error) throw error;
    throw new IpcError(cmd, errorText(error, "the host gave no reason"));
  }
}

export type Unlisten = () => Promise<void>;

/**
 * Subscribes to a host event. The returned function unsubscribes; it never
 * rejects, since it usually runs while the page goes away.
 */
export async function listen<T = unknown>(
  event: string,
  handler: (event: HostEvent<T>) => void,
  target: EventTarget = { kind: "Any" },
): Promise<Unlisten> {
  const ipc = ipcGlobal();
  if (!ipc) throw new IpcError("plugin:event|listen", "not running inside the desktop host");
  const callbackId = ipc.transformCallback((raw) => handler(raw as HostEvent<T>));
  let eventId: number;
  try {
    eventId = await invoke<number>("plugin:event|listen", { event, target, handler: callbackId });
  } catch (error) {
    ipc.unregisterCallback(callbackId);
    throw error;
  }
  return async () => {
    ipc.unregisterCallback(callbackId);
    await invoke("plugin:event|unlisten", { event, eventId }).catch(() => undefined);
  };
}

/** Subscribes to an event addressed to this window only (e.g. focus changes). */
export function listenOwnWindow<T = unknown>(
  event: string,
  handler: (event: HostEvent<T>) => void,
): Promise<Unlisten> {
  const label = currentWindowLabel() ?? "";
  return listen(event, handler, { kind: "WebviewWindow", label });
}

// Bytes cross the IPC boundary as standard base64 with padding.
export function bytesToBase64(bytes: Uint8Array): string {
  let binary = "";
  const step = 0x8000;
  for (let i = 0; i < bytes.length; i += step) {
    binary += String.fromCharCode(...bytes.subarray(i, i + step));
  }
  return btoa(binary);
}

export function base64ToBytes(text: string): Uint8Array {
  const binary = atob(text);
  const out = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) out[i] = binary.charCodeAt(i);
  return out;
}
