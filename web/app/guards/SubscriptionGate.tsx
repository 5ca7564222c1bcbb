import type { ReactNode } from "react";
import { FullWindowSpinner } from "./FullWindowSpinner";
import { SubscriptionRequiredScreen } from "./SubscriptionRequiredScreen";
import { useSubscriptionStatus } from "./useSubscriptionStatus";

/** Lets a scope into the app only while its platform subscription is active. */
export function SubscriptionGate({ children }: { children: ReactNode }) {
  const { status, hasResolved, error, refetch } = useSubscriptionStatus();
  // A check may take long (a slow platform, a retried failure): the user is told what the app waits for.
  if (!hasResolved) return <FullWindowSpinner label="Checking your subscription…" />;
  if (status === "active") return <>{children}</>;
  return <SubscriptionRequiredScreen checkError={status === "unknown" ? error : null} onRetry={refetch} />;
}
