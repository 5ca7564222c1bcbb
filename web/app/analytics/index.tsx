// Mount points of product analytics and consent; these pass through until
// the analytics clients are wired in.
import type { ReactNode } from "react";

export interface AnalyticsProviderProps {
  posthogKey: string;
  posthogHost?: string;
  gaMeasurementId?: string;
  children: ReactNode;
}

export function AnalyticsProvider({ children }: AnalyticsProviderProps) {
  return <>{children}</>;
}

export function AnalyticsIdentity() {
  return null;
}

export function ConsentBanner() {
  return null;
}
