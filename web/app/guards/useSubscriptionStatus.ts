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

/** What the last check that spoke said, and for which scope (the organisation, null for the personal account). */
interface Checked {
  scope: string | null;
  status: SubscriptionState;
  error: string | null;
}

/**
 * The subscription of the active scope, checked on mount, on a change of
 * organisation, on every window focus and on request. Only an answer for the
 * active scope counts: after a switch the gate is checking again until the
 * new organisation's own answer arrives, since another organisation's plan
 * says nothing about this one's. Rechecks of the same scope show no spinner,
 * and a failed one keeps the last answer.
 */
export function useSubscriptionStatus(): SubscriptionStatus {
  const { isLoaded, isSignedIn, orgId } = useAuth();
  const auth = useAuthApi();
  const scope = orgId ?? null;
  const [checked, setChecked] = useState<Checked | null>(null);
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
      setChecked((last) => (last?.scope === scope ? last : { scope, status: "unknown", error: null }));
      return;
    }
    const run = ++latest.current;
    // A second attempt rides out a single dropped request before the app is blocked.
    let outcome = await attempt();
    if (!outcome.ok && run === latest.current) outcome = await attempt();
    // Only the newest check speaks, so a slow answer for the previous organisation cannot override.
    if (run !== latest.current) return;
    setChecked((last) => {
      if (outcome.ok) return { scope, status: outcome.status, error: null };
      const answered = last?.scope === scope && last.status !== "unknown";
      return answered ? last : { scope, status: "unknown", error: outcome.error };
    });
  }, [attempt, isLoaded, isSignedIn, scope]);

  useEffect(() => {
    void check();
  }, [check]);

  useEffect(() => {
    const onFocus = () => void check();
    window.addEventListener("focus", onFocus);
    return () => window.removeEventListener("focus", onFocus);
  }, [check]);

  const refetch = useCallback(() => void check(), [check]);
  const current = checked?.scope === scope ? checked : null;
  return { status: current?.status ?? "unknown", hasResolved: current !== null, error: current?.error ?? null, refetch };
}
