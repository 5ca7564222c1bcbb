// Links of the zelm: scheme that the host forwards to every window. Each
// window shows and focuses itself and moves its own router.
import { showCurrentWindow } from "./bridge";
import { currentWindowLabel, invoke, isDesktopHost, listen } from "./ipc";
import { resolveOAuthCallback } from "./oauth";

export const DEEP_LINK_SCHEME = "zelm:";
/** Survives reloads of the window, not a new start of the program. */
export const LAUNCH_LINK_READ_KEY = "zelm-desktop:launch-link-read";

let deepLinksStarted = false;

/**
 * An id becomes one path segment of a route: nothing that could leave that
 * segment or be decoded into something else passes.
 */
export function isSafeRouteId(id: string): boolean {
  return id !== "" && id !== "." && id !== ".." && !/[/\\%]/.test(id);
}

type RouteTo = (path: string) => void;

/** Without the app's router (a page of its own): a history entry the page hears as a move. */
let routeTo: RouteTo = (path) => {
  window.history.pushState(null, "", path);
  window.dispatchEvent(new PopStateEvent("popstate"));
};

/**
 * Links move the app's router, so that its entries keep their place in its
 * history (Back can be held) and a move away from an unsaved edit asks first.
 */
export function routeDeepLinksWith(navigate: RouteTo): void {
  routeTo = navigate;
}

function sessionSuffix(url: URL): string {
  const sessionId = url.searchParams.get("sessionId");
  return sessionId === null ? "" : `?sessionId=${encodeURIComponent(sessionId)}`;
}

function pathSegments(url: URL): string[] {
  return url.pathname.split("/").filter((s) => s !== "");
}

function unhandled(url: URL): void {
  console.warn("[deep-link] unhandled URL", `//${url.host}${url.pathname}`);
}

export async function routeDeepLink(url: URL): Promise<void> {
  if (url.protocol !== DEEP_LINK_SCHEME) return;
  await showCurrentWindow();

  // Taken as the parser left it: an encoded id is refused, never decoded.
  const [first] = pathSegments(url);
  const id = first ?? null;
  switch (url.host) {
    case "agent":
      if (id === null || !isSafeRouteId(id)) return unhandled(url);
      routeTo(`/agent/${id}/chat${sessionSuffix(url)}`);
      return;
    case "chat":
      if (id === null || !isSafeRouteId(id)) return unhandled(url);
      routeTo(`/chat/${id}${sessionSuffix(url)}`);
      return;
    case "connect":
      if (first !== "callback") return unhandled(url);
      if (!resolveOAuthCallback(Object.fromEntries(url.searchParams))) {
        console.warn("[deep-link] connect callback dropped — nonce did not match an in-flight flow");
      }
      return;
    case "auth":
      if (first !== "callback") return unhandled(url);
      routeTo(`/oauth-callback${url.search}`);
      return;
    default:
      unhandled(url);
  }
}

export async function handleDeepLinkUrl(urlString: string): Promise<void> {
  let url: URL;
  try {
    url = new URL(urlString);
  } catch {
    console.warn("[deep-link] invalid URL", urlString);
    return;
  }
  await routeDeepLink(url);
}

/**
 * The link the program was started with is read by the main window once per
 * start of the program: a reload finds the mark in session storage, and the
 * popout window never asks.
 */
async function routeLaunchLink(): Promise<void> {
  if (currentWindowLabel() !== "main") return;
  try {
    if (sessionStorage.getItem(LAUNCH_LINK_READ_KEY) !== null) return;
    sessionStorage.setItem(LAUNCH_LINK_READ_KEY, "1");
  } catch {
    return;
  }
  try {
    const links = await invoke<string[] | null>("plugin:deep-link|get_current");
    for (const link of links ?? []) await handleDeepLinkUrl(link);
  } catch (error) {
    console.warn("[deep-link] failed to read the launch link", error);
  }
}

export async function initDeepLinks(): Promise<void> {
  if (deepLinksStarted) return;
  deepLinksStarted = true;
  if (typeof window === "undefined" || !isDesktopHost()) return;
  try {
    await listen<string>("deep-link", (event) => void handleDeepLinkUrl(String(event.payload)));
  } catch (error) {
    console.warn("[deep-link] failed to initialise", error);
  }
  await routeLaunchLink();
}
