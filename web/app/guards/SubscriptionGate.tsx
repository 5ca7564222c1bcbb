import type { ReactNode } from "react";
import { FullWindowSpinner } from "./FullWindowSpinner";
import { SubscriptionRequiredScreen } from "./SubscriptionRequiredScreen";
import { useSubscriptionStatus } from "./useSubscriptionStatus";

/** Lets a scope into the app only while its platform subscription is active. */
export function SubscriptionGate({ children }: { children: ReactNode }) {
  const { status, hasResolved, error, refetch } = useSubscriptionStatus();
  if (!hasResolved) return <FullWindowSpinner />;
  if (status === "active") return <>{children}</>;
  return <SubscriptionRequiredScreen checkError={status === "unknown" ? error : null} onRetry={refetch} />;
}
