import { useCallback, useRef } from "react";

/** Frees a key once the screen has caught up with the settled task; a hidden window paints no frames, hence the timer. */
function afterNextPaint(free: () => void) {
  let freed = false;
  const once = () => {
    if (freed) return;
    freed = true;
    free();
  };
  if (typeof requestAnimationFrame === "function") requestAnimationFrame(() => setTimeout(once, 0));
  setTimeout(once, 100);
}

/**
 * Lets one press of a writing button through at a time. A mutation's pending
 * flag reaches the screen a render late, so a double click lands twice on a
 * button that still looks enabled; this check is synchronous and refuses the
 * second press until the first task has settled and the screen shows it (a
 * local answer may come back between the two clicks of one double click).
 *
 * Tasks under different `key`s (one per row, say) may run side by side.
 * Returns whether the task was started. Its failure is swallowed here: the
 * caller shows it through the mutation's own error state.
 */
export function useOnePress() {
  const running = useRef(new Set<string>());
  return useCallback((task: () => Promise<unknown> | void, key = ""): boolean => {
    if (running.current.has(key)) return false;
    running.current.add(key);
    const release = () => afterNextPaint(() => running.current.delete(key));
    try {
      void Promise.resolve(task()).catch(() => undefined).finally(release);
    } catch {
      release();
    }
    return true;
  }, []);
}
