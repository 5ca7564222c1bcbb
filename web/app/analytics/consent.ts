// Where the analytics choice is kept across launches. An older build stored
// its cookie-banner answer under another key; "accepted" there still counts.
export type ConsentStatus = "unknown" | "granted" | "denied";

export const CONSENT_KEY = "zelm-analytics-consent";
export const LEGACY_CONSENT_KEY = "zelm-cookie-consent";

export function readConsent(): ConsentStatus {
  if (typeof window === "undefined") return "unknown";
  try {
    const stored = window.localStorage.getItem(CONSENT_KEY);
    if (stored === "granted" || stored === "denied") return stored;
    if (window.localStorage.getItem(LEGACY_CONSENT_KEY) === "accepted") {
      window.localStorage.setItem(CONSENT_KEY, "granted");
      return "granted";
    }
  } catch {
    // Storage unavailable: ask again on every launch.
  }
  return "unknown";
}

export function writeConsent(status: "granted" | "denied"): void {
  try {
    window.localStorage.setItem(CONSENT_KEY, status);
  } catch {
    // The choice then holds for this page only.
  }
}
