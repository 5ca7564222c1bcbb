// An integration's OAuth consent runs in the system browser; the platform
// ends it with a deep link (connect/callback) that carries the flow's nonce.
import { getApiUrl } from "../config";
import { openExternalUrl } from "./bridge";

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

/** Resolves with the callback's parameters, or rejects with its error, "oauth_failed" or "timeout". */
export function startOAuthConnectFlow(startUrl: string): Promise<Record<string, string>> {
  const nonce = crypto.randomUUID();
  const url = new URL(startUrl);
  url.searchParams.set("returnMode", "native");
  url.searchParams.set("nonce", nonce);

  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      pending.delete(nonce);
      reject(new Error("timeout"));
    }, OAUTH_ROUND_TRIP_MS);
    pending.set(nonce, { resolve, reject, timer });

    openExternalUrl(url.toString()).catch((error: unknown) => {
      clearTimeout(timer);
      pending.delete(nonce);
      reject(error instanceof Error ? error : new Error(String(error)));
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
