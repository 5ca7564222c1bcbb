// Inside the host, requests to the platform and to the auth service go through
// the host's HTTP plugin (cookies, proxy and TLS are the host's); everything
// else (presigned object-store URLs, crash reports, analytics) uses the page's
// own fetch.
import { AUTH_TELEMETRY_DOMAIN, PRODUCT_DOMAIN } from "../../config";

type FetchFn = typeof globalThis.fetch;

export function hostRoutedMarkers(): string[] {
  return ["." + PRODUCT_DOMAIN, ".clerk.", AUTH_TELEMETRY_DOMAIN].filter((m) => m !== "." && m !== "");
}

/** A plain substring test over the whole URL, query included. */
export function isHostRoutedUrl(url: string, markers: string[] = hostRoutedMarkers()): boolean {
  return markers.some((marker) => url.includes(marker));
}

export function requestUrl(input: RequestInfo | URL): string {
  if (typeof input === "string") return input;
  if (input instanceof URL) return input.href;
  return input.url;
}

/**
 * The URL as it may appear in a log: origin and path only. Queries carry
 * tokens and signatures, so they never reach the console.
 */
export function loggableUrl(url: string): string {
  try {
    const parsed = new URL(url);
    return parsed.origin + parsed.pathname;
  } catch {
    return "(unparsable URL)";
  }
}

const URL_IN_TEXT = /\b[a-z][a-z0-9+.-]*:\/\/[^\s"'<>]+/gi;

/** The host's error texts may quote the URL; those copies lose their query too. */
export function loggableError(error: unknown): string {
  const text = error instanceof Error ? `${error.name}: ${error.message}` : String(error);
  return text.replace(URL_IN_TEXT, (url) => loggableUrl(url));
}

export function createRoutedFetch(pageFetch: FetchFn, hostFetch: Promise<FetchFn>): FetchFn {
  return async (input, init) => {
    const url = requestUrl(input);
    if (!isHostRoutedUrl(url)) return pageFetch(input, init);
    try {
      const viaHost = await hostFetch;
      return await viaHost(input, init);
    } catch (error) {
      console.error("[fetch] host request failed:", loggableUrl(url), loggableError(error));
      throw error;
    }
  };
}

/** Replaces the page's fetch; the HTTP plugin module starts loading now, once. */
export function routeFetchThroughHost(): void {
  const pageFetch = window.fetch.bind(window);
  const hostFetch = import("../../native/plugins/http").then((m) => m.fetch as FetchFn);
  // Keep an early load failure from surfacing as an unhandled rejection; each
  // routed request still sees it.
  hostFetch.catch(() => undefined);
  window.fetch = createRoutedFetch(pageFetch, hostFetch);
}
