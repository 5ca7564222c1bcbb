import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import { ANALYTICS_HOST } from "../../config";
import {
  applyConsent,
  capture,
  identify,
  initGoogleAnalytics,
  initProductAnalytics,
  reset,
  trackPageView,
  withdrawConsent,
} from "./clients";
import { readConsent, writeConsent, type ConsentStatus } from "./consent";

export interface AnalyticsProviderProps {
  posthogKey: string;
  posthogHost?: string;
  gaMeasurementId?: string;
  children: ReactNode;
}

export interface ConsentApi {
  status: ConsentStatus;
  grant: () => void;
  deny: () => void;
}

export interface AnalyticsApi {
  capture: (event: string, properties?: Record<string, unknown>) => void;
  identify: (userId: string, properties?: Record<string, unknown>) => void;
  reset: () => void;
}

interface AnalyticsContextValue {
  consent: ConsentApi;
  analytics: AnalyticsApi;
}

const AnalyticsContext = createContext<AnalyticsContextValue | null>(null);

const ANALYTICS: AnalyticsApi = { capture, identify, reset };

export function AnalyticsProvider({ posthogKey, posthogHost, gaMeasurementId, children }: AnalyticsProviderProps) {
  // Started while the first render runs, not in an effect: the children's
  // effects run first, and the first page view must find the clients ready.
  const [status, setStatus] = useState<ConsentStatus>(() => {
    initProductAnalytics(posthogKey, posthogHost || ANALYTICS_HOST);
    initGoogleAnalytics(gaMeasurementId);
    const stored = readConsent();
    if (stored === "granted") applyConsent();
    return stored;
  });

  const grant = useCallback(() => {
    writeConsent("granted");
    setStatus("granted");
    applyConsent();
  }, []);

  const deny = useCallback(() => {
    writeConsent("denied");
    setStatus("denied");
    withdrawConsent();
  }, []);

  const value = useMemo(() => ({ consent: { status, grant, deny }, analytics: ANALYTICS }), [status, grant, deny]);
  return <AnalyticsContext.Provider value={value}>{children}</AnalyticsContext.Provider>;
}

function useAnalyticsContext(): AnalyticsContextValue {
  const value = useContext(AnalyticsContext);
  if (!value) throw new Error("useConsent/useAnalytics must be used within an AnalyticsProvider");
  return value;
}

export function useConsent(): ConsentApi {
  return useAnalyticsContext().consent;
}

export function useAnalytics(): AnalyticsApi {
  return useAnalyticsContext().analytics;
}

/** Reports the path (never a full URL) each time it changes. */
export function usePageView(path: string): void {
  useEffect(() => {
    trackPageView(path);
  }, [path]);
}
