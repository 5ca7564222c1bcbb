export { AnalyticsProvider, useAnalytics, useConsent, usePageView } from "./AnalyticsProvider";
export type { AnalyticsApi, AnalyticsProviderProps, ConsentApi } from "./AnalyticsProvider";
export { AnalyticsIdentity } from "./AnalyticsIdentity";
export { ConsentBanner } from "./ConsentBanner";
export type { ConsentStatus } from "./consent";
