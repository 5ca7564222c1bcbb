// An integration's OAuth consent runs in the system browser; the platform
// ends it with a deep link (connect/callback) that carries the flow's nonce.
import { getApiUrl } from "../config";
import { openExternalUrl } from "./bridge";
import { errorText } from "../ui/errorText";

export const OAUTH_ROUND_TRIP_MS = 300_000;

export interface OAuthStartOptions {
  tenantId?: string;
  scopes?: string[];
  integrationId?: string;
}

interface PendingFlow {
  resolve: (params: Record<string, string>) => void;
  reject: (error: Error) => void;
  timer: ReturnType<typeof setTimeout>;
}

const pending = new Map<string, PendingFlow>();

export function buildOAuthStartUrl(provider: string, scope: string, options: OAuthStartOptions = {}): string {
  const query = new URLSearchParams();
  query.set("provider", provider);
  query.set("tenantId", options.tenantId ?? "");
  query.set("scope", scope);
  if (options.scopes && options.scopes.length > 0) query.set("scopes", options.scopes.join(","));
  if (options.integrationId) query.set("integrationId", options.integrationId);
  return `${getApiUrl()}/connect/oauth/start?${query.toString()}`;
}

/** The rejection of a wait the user called off. */
export const OAUTH_CANCELLED = "cancelled";

/**
 * Resolves with the callback's parameters, or rejects with its error,
 * "oauth_failed", "timeout" or, once `signal` aborts, "cancelled"; a callback
 * that arrives after that finds no flow and is ignored.
 */
export function startOAuthConnectFlow(startUrl: string, { signal }: { signal?: AbortSignal } = {}): Promise<Record<string, string>> {
  const nonce = crypto.randomUUID();
  const url = new URL(startUrl);
  url.searchParams.set("returnMode", "native");
  url.searchParams.set("nonce", nonce);

  return new Promise((resolve, reject) => {
    if (signal?.aborted) {
      reject(new Error(OAUTH_CANCELLED));
      return;
    }
    const timer = setTimeout(() => {
      pending.delete(nonce);
      reject(new Error("timeout"));
    }, OAUTH_ROUND_TRIP_MS);
    pending.set(nonce, { resolve, reject, timer });
    signal?.addEventListener(
      "abort",
      () => {
        if (!pending.has(nonce)) return;
        clearTimeout(timer);
        pending.delete(nonce);
        reject(new Error(OAUTH_CANCELLED));
      },
      { once: true },
    );

    openExternalUrl(url.toString()).catch((error: unknown) => {
      clearTimeout(timer);
      pending.delete(nonce);
      reject(error instanceof Error ? error : new Error(errorText(error, "The browser could not be opened.")));
    });
  });
}

/** Settles the flow the parameters' nonce names; false when no flow of this page waits for it. */
export function resolveOAuthCallback(params: Record<string, string>): boolean {
  const nonce = params.nonce;
  if (!nonce) return false;
  const flow = pending.get(nonce);
  if (!flow) return false;
  clearTimeout(flow.timer);
  pending.delete(nonce);
  if (params.status === "connected") flow.resolve(params);
  else flow.reject(new Error(params.error || "oauth_failed"));
  return true;
}
