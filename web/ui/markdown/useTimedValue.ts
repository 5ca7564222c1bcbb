import { useCallback, useEffect, useRef, useState } from "react";

/**
 * A value that falls back to `idle` after a while; setting it again restarts
 * the time. Used for "Copied!" style feedback.
 */
export function useTimedValue<T>(idle: T): [T, (value: T, ms: number) => void] {
  const [value, setValue] = useState<T>(idle);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => clearTimeout(timer.current ?? undefined), []);
  const show = useCallback(
    (next: T, ms: number) => {
      clearTimeout(timer.current ?? undefined);
      setValue(next);
      timer.current = setTimeout(() => setValue(idle), ms);
    },
    [idle],
  );
  return [value, show];
}

/** Writes text to the clipboard; resolves false when the page may not. */
export async function copyText(text: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
}
