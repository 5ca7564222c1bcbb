import { useEffect, useRef } from "react";

/** How long a failed call stays on screen before it closes itself. */
export const FAILED_CALL_CLOSE_MS = 4_000;

/** While `failed` holds, closes the call as failed after four seconds. */
export function useFailedCallClose(failed: boolean, close: () => void): void {
  const latest = useRef(close);
  latest.current = close;
  useEffect(() => {
    if (!failed) return;
    const timer = setTimeout(() => latest.current(), FAILED_CALL_CLOSE_MS);
    return () => clearTimeout(timer);
  }, [failed]);
}
