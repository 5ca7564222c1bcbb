// The page's own stream of host happenings. Host events arrive through
// `initNativeBridge`; screens subscribe here and never talk to the IPC global.

export type NativeEvent =
  | { type: "tray-click"; target: unknown }
  | { type: "hotkey-toggle-chat" }
  | { type: "power-resume" }
  | { type: "window-focus" }
  | { type: "window-blur" };

export type NativeListener = (event: NativeEvent) => void;

const listeners = new Set<NativeListener>();

export function onNativeEvent(listener: NativeListener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** A listener that throws is logged and does not keep the event from the others. */
export function emitNativeEvent(event: NativeEvent): void {
  for (const listener of [...listeners]) {
    try {
      listener(event);
    } catch (error) {
      console.error("[native] listener error", error);
    }
  }
}
