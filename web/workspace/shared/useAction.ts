import { useCallback, useRef, useState } from "react";
import { useQueryClient, type QueryKey } from "@tanstack/react-query";
import { invalidateKeys, type ApiResult } from "../../api";
import { errorText } from "../../ui";

export type ActionOutcome<T> = { ok: true; data: T } | { ok: false; error: string };

/** What `run` answers to a press that came while the last one still ran: nothing was sent, and there is nothing to show. */
const REFUSED = { ok: false, error: "" } as const;

/**
 * One write of a screen: a running flag and the error text of its last
 * failure. `run` never throws; the caller decides what success means
 * (close, clear, navigate). One write at a time: `running` reaches the
 * screen a render late, so a second press in that gap is refused here.
 */
export function useAction() {
  const [running, setRunning] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const inFlight = useRef(false);
  const run = useCallback(async <T>(call: () => Promise<ApiResult<T>>): Promise<ActionOutcome<T>> => {
    if (inFlight.current) return REFUSED;
    inFlight.current = true;
    setRunning(true);
    setError(null);
    try {
      const result = await call();
      if (result.ok) return { ok: true, data: result.data };
      setError(result.error);
      return { ok: false, error: result.error };
    } catch (thrown) {
      const message = errorText(thrown, "Something went wrong");
      setError(message);
      return { ok: false, error: message };
    } finally {
      inFlight.current = false;
      setRunning(false);
    }
  }, []);
  return { running, error, setError, run };
}

/** Starts a refetch of everything under each key and returns at once. */
export function useInvalidate(): (...keys: QueryKey[]) => void {
  const queryClient = useQueryClient();
  return useCallback((...keys: QueryKey[]) => invalidateKeys(queryClient, keys), [queryClient]);
}
