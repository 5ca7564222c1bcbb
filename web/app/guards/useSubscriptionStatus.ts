import { useCallback, useEffect, useRef, useState } from "react";
import { useAuthApi } from "../../api";
import { readSubscriptionStatus, UNREADABLE_SUBSCRIPTION, type SubscriptionState } from "../../billing";
import { useAuth } from "../../auth";
import { errorText } from "../../ui/errorText";

export interface SubscriptionStatus {
  status: SubscriptionState;
  hasResolved: boolean;
  /** Why the status is unknown: the check failed before any answer came. */
  error: string | null;
  refetch: () => void;
}

type Outcome = { ok: true; status: Exclude<SubscriptionState, "unknown"> } | { ok: false; error: string };

/**
 * The subscription of the active scope, checked on mount, on a change of
 * organisation, on every window focus and on request. Once resolved it never
 * goes back to loading. A failed recheck keeps the last answer only when that
 * answer was for the same scope: another organisation's plan says nothing
 * about this one's.
 */
export function useSubscriptionStatus(): SubscriptionStatus {
  const { isLoaded, isSignedIn, orgId } = useAuth();
  const auth = useAuthApi();
  const [status, setStatus] = useState<SubscriptionState>("unknown");
  const [hasResolved, setHasResolved] = useState(false);
  const [error, setError] = useState<string | null>(null);
  /** The scope the shown status was answered for; undefined before any answer. */
  const answeredFor = useRef<string | null | undefined>(undefined);
  const latest = useRef(0);

  const attempt = useCallback(async (): Promise<Outcome> => {
    try {
      const result = await auth.getSubscriptionStatus();
      if (!result.ok) return { ok: false, error: result.error };
      const status = readSubscriptionStatus(result.data);
      return status === null ? { ok: false, error: UNREADABLE_SUBSCRIPTION } : { ok: true, status };
    } catch (cause) {
      return { ok: false, error: errorText(cause, "The subscription could not be read.") };
    }
  }, [auth]);

  const check = useCallback(async () => {
    if (!isLoaded || !isSignedIn) {
      setHasResolved(true);
      return;
    }
    const run = ++latest.current;
    const scope = orgId ?? null;
    // A second attempt rides out a single dropped request before the app is blocked.
    let outcome = await attempt();
    if (!outcome.ok && run === latest.current) outcome = await attempt();
    // Only the newest check speaks, so a slow answer for the previous organisation cannot override.
    if (run !== latest.current) return;
    if (outcome.ok) {
      answeredFor.current = scope;
      setStatus(outcome.status);
      setError(null);
    } else if (answeredFor.current !== scope) {
      answeredFor.current = undefined;
      setStatus("unknown");
      setError(outcome.error);
    }
    setHasResolved(true);
  }, [attempt, isLoaded, isSignedIn, orgId]);

  useEffect(() => {
    void check();
  }, [check]);

  useEffect(() => {
    const onFocus = () => void check();
    window.addEventListener("focus", onFocus);
    return () => window.removeEventListener("focus", onFocus);
  }, [check]);

  const refetch = useCallback(() => void check(), [check]);
  return { status, hasResolved, error, refetch };
}
