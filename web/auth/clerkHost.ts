// Loaded on demand inside the host only. The auth SDK cannot keep its client
// session in cookies there, so the host's auth-session plugin stores the
// client's authorization header and this module hands it to every request the
// SDK makes, and stores the one each response brings back.
import { Clerk } from "@clerk/clerk-js";
import { invoke } from "../native/ipc";
import { AUTH_PUBLISHABLE_KEY } from "../config";

interface InitializeAnswer {
  publishableKey: string;
  authorizationHeader: string | null;
}

/**
 * A client given up for a newer one (`signal` aborted) must leave the page to
 * that one: its requests end and it never stores a header over the one the
 * client in use keeps.
 */
export async function initClerk(signal: AbortSignal): Promise<Clerk> {
  const { publishableKey, authorizationHeader } = await invoke<InitializeAnswer>("plugin:clerk|initialize", {
    publishableKey: AUTH_PUBLISHABLE_KEY,
  });
  signal.throwIfAborted();
  let header = authorizationHeader;

  const clerk = new Clerk(publishableKey);
  clerk.__unstable__onBeforeRequest(async (request) => {
    // Tells the auth service to answer with a header instead of cookies.
    request.url?.searchParams.append("_is_native", "1");
    const headers = new Headers(request.headers);
    if (header) headers.set("authorization", header);
    request.headers = headers;
    request.credentials = "omit";
    request.signal = signal;
  });
  clerk.__unstable__onAfterResponse(async (_request, response) => {
    const next = response?.headers.get("authorization");
    if (next && next !== header && !signal.aborted) {
      header = next;
      await invoke("plugin:clerk|set_client_authorization_header", { header: next });
    }
  });

  // Offline, the SDK would otherwise give up on its service quietly and load
  // an empty client; failing lets the page say the service cannot be reached.
  await clerk.load({ standardBrowser: false, experimental: { rethrowOfflineNetworkErrors: true } });
  signal.throwIfAborted();
  return clerk;
}
