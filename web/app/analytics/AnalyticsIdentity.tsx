import { useEffect } from "react";
import { useAuth } from "../../auth";
import { useAnalytics } from "./AnalyticsProvider";

/** Ties analytics to the signed-in user and, when one is active, the organisation. */
export function AnalyticsIdentity(): null {
  const { isLoaded, userId, orgId } = useAuth();
  const { identify, reset } = useAnalytics();
  useEffect(() => {
    if (!isLoaded) return;
    if (userId) identify(userId, orgId ? { orgId } : undefined);
    else reset();
  }, [isLoaded, userId, orgId, identify, reset]);
  return null;
}
