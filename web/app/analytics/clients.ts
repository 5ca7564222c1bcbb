// The two analytics clients. Each starts at most once per page load and only
// when its key is configured; every operation on a client that never started
// does nothing.
import posthog from "posthog-js";

let productAnalyticsReady = false;
let googleAnalyticsReady = false;

type Gtag = (...args: unknown[]) => void;

declare global {
  interface Window {
    dataLayer?: unknown[];
    gtag?: Gtag;
  }
}

const TAG_MANAGER_ORIGIN = "https://www.googletagmanager.com";

export function isProductAnalyticsReady(): boolean {
  return productAnalyticsReady;
}

export function initProductAnalytics(key: string, host: string): void {
  if (!key || typeof window === "undefined" || productAnalyticsReady) return;
  productAnalyticsReady = true;
  posthog.init(key, {
    api_host: host,
    person_profiles: "identified_only",
    capture_pageview: false,
    opt_out_capturing_by_default: true,
    persistence: "memory",
    autocapture: true,
    disable_session_recording: true,
    // Chats, secrets and prompts are on screen: recordings never carry
    // typed input or page text, and autocapture keeps no element text.
    mask_all_text: true,
    mask_all_element_attributes: true,
    session_recording: { maskAllInputs: true, maskTextSelector: "*" },
  });
}

export function initGoogleAnalytics(measurementId: string | undefined): void {
  if (!measurementId || typeof window === "undefined" || typeof document === "undefined" || googleAnalyticsReady) return;
  googleAnalyticsReady = true;
  window.dataLayer = window.dataLayer ?? [];
  const layer = window.dataLayer;
  // The tag library reads the arguments object itself, not an array copy.
  window.gtag = function gtag() {
    // eslint-disable-next-line prefer-rest-params
    layer.push(arguments);
  };
  window.gtag("consent", "default", {
    analytics_storage: "denied",
    ad_storage: "denied",
    ad_user_data: "denied",
    ad_personalization: "denied",
  });
  window.gtag("js", new Date());
  window.gtag("config", measurementId, { send_page_view: false });
  const script = document.createElement("script");
  script.async = true;
  script.src = `${TAG_MANAGER_ORIGIN}/gtag/js?id=${encodeURIComponent(measurementId)}`;
  document.head.appendChild(script);
}

export function applyConsent(): void {
  if (productAnalyticsReady) {
    posthog.set_config({ persistence: "localStorage+cookie" });
    posthog.opt_in_capturing();
    posthog.startSessionRecording();
  }
  window.gtag?.("consent", "update", { analytics_storage: "granted" });
}

export function withdrawConsent(): void {
  if (productAnalyticsReady) posthog.opt_out_capturing();
}

export function trackPageView(path: string): void {
  if (!path) return;
  if (typeof window !== "undefined") window.gtag?.("event", "page_view", { page_path: path });
  if (productAnalyticsReady) posthog.capture("$pageview", { $current_url: path });
}

export function capture(event: string, properties?: Record<string, unknown>): void {
  if (productAnalyticsReady) posthog.capture(event, properties);
}

export function identify(userId: string, properties?: Record<string, unknown>): void {
  if (productAnalyticsReady) posthog.identify(userId, properties);
}

export function reset(): void {
  if (productAnalyticsReady) posthog.reset();
}
