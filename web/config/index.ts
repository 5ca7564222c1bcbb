// The web UI's service endpoints, keys and stage: fixed into the bundle when it
// is built, never read at run time.
import type { WebBuildSettings } from "../buildSettings";

export const BUILD_SETTINGS: Readonly<WebBuildSettings> = Object.freeze({ ...__ZELM_BUILD_SETTINGS__ });

export const API_URL: string = BUILD_SETTINGS.apiUrl;

export function getApiUrl(): string {
  return API_URL;
}

/** WebSocket base URL of the chat service (also used for voice calls). */
export function getChatServiceUrl(): string {
  return BUILD_SETTINGS.chatServiceUrl;
}

export function getVoiceServiceUrl(): string {
  return BUILD_SETTINGS.voiceServiceUrl;
}

/** The web dashboard's origin, or one of its pages when given a path ("/billing"). */
export function getDashboardUrl(path = ""): string {
  return BUILD_SETTINGS.dashboardUrl + path;
}

export const STAGE = BUILD_SETTINGS.stage;
export const CONSOLE_DOMAIN = BUILD_SETTINGS.consoleDomain;
export const AUTH_PUBLISHABLE_KEY = BUILD_SETTINGS.authPublishableKey;
export const SENTRY_DSN = BUILD_SETTINGS.sentryDsn;
export const SENTRY_ENVIRONMENT = "development";
export const ANALYTICS_HOST = BUILD_SETTINGS.analyticsHost;
export const ANALYTICS_KEY = BUILD_SETTINGS.analyticsKey;
export const PRODUCT_DOMAIN = BUILD_SETTINGS.productDomain;
export const AUTH_TELEMETRY_DOMAIN = BUILD_SETTINGS.authTelemetryHost;
