// The page's own stream of host happenings. Host events arrive through
// `initNativeBridge`; screens subscribe here and never talk to the IPC global.

export type NativeEvent =
  | { type: "tray-click"; target: unknown }
  | { type: "hotkey-toggle-chat" }
  | { type: "power-resume" }
  | { type: "window-focus" }
  | { type: "window-blur" };

export type NativeEventType = NativeEvent["type"];
export type NativeListener = (event: NativeEvent) => void;
type ListenerOf<T extends NativeEventType> = (event: Extract<NativeEvent, { type: T }>) => void;

const listeners = new Set<NativeListener>();
const listenersByType = new Map<NativeEventType, Set<NativeListener>>();

// A tray click asks the page to do something. The bridge starts listening at
// boot, and the host hands a window it has just built the click it was built
// for as soon as that listening starts, which is long before the screens that
// act on it are mounted (they wait for the auth client). So the latest click
// nobody has taken waits here for the first listener of its type.
const KEPT_TYPES = new Set<NativeEventType>(["tray-click"]);
const kept = new Map<NativeEventType, NativeEvent>();

export function onNativeEvent(listener: NativeListener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/**
 * Listens to one type of event. A tray click that came while nobody listened
 * to tray clicks is handed to the new listener first, on the next microtask,
 * so a subscription that is dropped and made again at once still gets it.
 */
export function onNativeEventOf<T extends NativeEventType>(type: T, listener: ListenerOf<T>): () => void {
  const own = listener as NativeListener;
  let set = listenersByType.get(type);
  if (!set) listenersByType.set(type, (set = new Set()));
  set.add(own);
  if (kept.has(type)) queueMicrotask(() => handOverKept(type));
  return () => {
    set.delete(own);
  };
}

function handOverKept(type: NativeEventType): void {
  const event = kept.get(type);
  const set = listenersByType.get(type);
  if (!event || !set?.size) return;
  kept.delete(type);
  call(set, event);
}

function call(set: Iterable<NativeListener>, event: NativeEvent): void {
  for (const listener of [...set]) {
    try {
      listener(event);
    } catch (error) {
      console.error("[native] listener error", error);
    }
  }
}

/** A listener that throws is logged and does not keep the event from the others. */
export function emitNativeEvent(event: NativeEvent): void {
  // An older kept event goes first, so the listeners hear them in order.
  handOverKept(event.type);
  call(listeners, event);
  const typed = listenersByType.get(event.type);
  if (typed?.size) call(typed, event);
  else if (KEPT_TYPES.has(event.type)) kept.set(event.type, event);
}
