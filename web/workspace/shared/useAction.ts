import { useCallback, useRef, useState } from "react";
import { useQueryClient, type QueryKey } from "@tanstack/react-query";
import { invalidateKeys, type ApiResult } from "../../api";
import { errorText } from "../../ui";

export type ActionOutcome<T> = { ok: true; data: T } | { ok: false; error: string };

/**
 * What `run` answers to a press that came while the last one still ran, and
 * to a write given up on: there is nothing to show.
 */
const NOTHING = { ok: false, error: "" } as const;

/**
 * One write of a screen: a running flag and the error text of its last
 * failure. `run` never throws; the caller decides what success means
 * (close, clear, navigate). One write at a time: `running` reaches the
 * screen a render late, so a second press in that gap is refused here.
 *
 * `abandon` gives up on the write in flight (a closed dialog): its request
 * is aborted through the signal `run` hands the call, its outcome is
 * dropped, and the next press may start another. An aborted request may
 * still have reached the platform, so a caller refreshes what it would have
 * changed. Answers whether there was a write to give up on.
 */
export function useAction() {
  const [running, setRunning] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const current = useRef<AbortController | null>(null);
  const run = useCallback(async <T>(call: (signal: AbortSignal) => Promise<ApiResult<T>>): Promise<ActionOutcome<T>> => {
    if (current.current) return NOTHING;
    const attempt = new AbortController();
    current.current = attempt;
    setRunning(true);
    setError(null);
    try {
      const result = await call(attempt.signal);
      if (attempt.signal.aborted) return NOTHING;
      if (result.ok) return { ok: true, data: result.data };
      setError(result.error);
      return { ok: false, error: result.error };
    } catch (thrown) {
      if (attempt.signal.aborted) return NOTHING;
      const message = errorText(thrown, "Something went wrong");
      setError(message);
      return { ok: false, error: message };
    } finally {
      if (current.current === attempt) {
        current.current = null;
        setRunning(false);
      }
    }
  }, []);
  const abandon = useCallback((): boolean => {
    const attempt = current.current;
    if (!attempt) return false;
    current.current = null;
    attempt.abort();
    setRunning(false);
    return true;
  }, []);
  return { running, error, setError, run, abandon };
}

/** Starts a refetch of everything under each key and returns at once. */
export function useInvalidate(): (...keys: QueryKey[]) => void {
  const queryClient = useQueryClient();
  return useCallback((...keys: QueryKey[]) => invalidateKeys(queryClient, keys), [queryClient]);
}
