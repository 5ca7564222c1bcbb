// Inside a (fake) host the stand-in keeps its active session id where the real
// client keeps its authorization header: in the host's auth-session store.
import { invoke } from "../../native/ipc";
import { AUTH_PUBLISHABLE_KEY } from "../../config";
import type { HostAuthClient } from "../types";
import { AuthServiceUnreachable } from "../unreachable";
import { STANDIN_UNANSWERED_KEY, STANDIN_UNREACHABLE_KEY, type AuthStandIn } from "./store";

const PREFIX = "StandIn ";

/** Never settles unless `signal` aborts, like a request whose connection was taken and never answered. */
function unanswered(signal: AbortSignal): Promise<never> {
  return new Promise((_, reject) => {
    if (signal.aborted) reject(signal.reason);
    else signal.addEventListener("abort", () => reject(signal.reason), { once: true });
  });
}

export async function initStandInClient(store: AuthStandIn, signal: AbortSignal): Promise<HostAuthClient> {
  const { publishableKey, authorizationHeader } = await invoke<{
    publishableKey: string;
    authorizationHeader: string | null;
  }>("plugin:clerk|initialize", { publishableKey: AUTH_PUBLISHABLE_KEY });
  // The host's store answers offline too; the service is what is out of reach.
  if (localStorage.getItem(STANDIN_UNREACHABLE_KEY) !== null) throw new AuthServiceUnreachable();
  if (localStorage.getItem(STANDIN_UNANSWERED_KEY) !== null) await unanswered(signal);
  signal.throwIfAborted();

  const kept = authorizationHeader?.startsWith(PREFIX) ? authorizationHeader.slice(PREFIX.length) : null;
  if (kept && store.getSnapshot().sessions.some((s) => s.id === kept && s.status === "active")) {
    await store.setActive({ session: kept });
  }

  let last = authorizationHeader;
  store.subscribe(() => {
    const id = store.getSnapshot().activeSessionId;
    const header = id ? PREFIX + id : null;
    if (header === last) return;
    last = header;
    void invoke("plugin:clerk|set_client_authorization_header", { header }).catch(() => undefined);
  });
  return { client: store, publishableKey };
}
