import { createCorrelationId } from "./ids";
import { apiFailure, type ApiResult } from "./result";

export type { ApiResult, ApiFailure, ApiError } from "./result";
export { unwrap } from "./result";

export type TokenGetter = () => Promise<string | null | undefined>;

/** How long one call may take, the token, the answer and its body together. */
export const REQUEST_TIME_LIMIT_MS = 30_000;
export const TIMED_OUT = "The platform did not answer in time";
/** A call whose caller gave up on it (a closed dialog): nobody shows this text. */
export const CANCELLED = "Request cancelled";

export interface ApiClientOptions {
  /** No trailing slash; every path begins with "/". */
  apiBaseUrl: string;
  getToken: TokenGetter;
  onAuthFailure?: () => void;
  timeLimitMs?: number;
}

type Unwrapping = "data" | "body";

/**
 * The platform's REST client. Every outcome, transport errors included, comes
 * back as an `ApiResult`. It keeps no state between calls and asks for the
 * token anew each time, so a refreshed or switched session is used at once.
 * Retries belong to the query layer.
 *
 * Every call ends: one that has not settled within the time limit fails with
 * `TIMED_OUT`, and one whose `signal` aborts fails with `CANCELLED` at once;
 * either way its request is aborted, so a platform that never answers holds
 * no button busy and no connection open.
 */
export class ApiClient {
  readonly apiBaseUrl: string;
  readonly getToken: TokenGetter;
  readonly onAuthFailure?: () => void;
  readonly timeLimitMs: number;

  constructor(options: ApiClientOptions) {
    this.apiBaseUrl = options.apiBaseUrl;
    this.getToken = options.getToken;
    this.onAuthFailure = options.onAuthFailure;
    this.timeLimitMs = options.timeLimitMs ?? REQUEST_TIME_LIMIT_MS;
  }

  getApiBaseUrl(): string {
    return this.apiBaseUrl;
  }

  /** Authenticated call; `data` is the body's `data` member. */
  request<T = unknown>(path: string, init?: RequestInit): Promise<ApiResult<T>> {
    return this.send<T>(path, init, false, "data");
  }

  /** Sends no bearer token and never reports an auth failure. */
  publicRequest<T = unknown>(path: string, init?: RequestInit): Promise<ApiResult<T>> {
    return this.send<T>(path, init, true, "data");
  }

  /** Authenticated call; `data` is the whole JSON body. */
  rawRequest<T = unknown>(path: string, init?: RequestInit): Promise<ApiResult<T>> {
    return this.send<T>(path, init, false, "body");
  }

  private async send<T>(
    path: string,
    init: RequestInit | undefined,
    isPublic: boolean,
    unwrapping: Unwrapping,
  ): Promise<ApiResult<T>> {
    const caller = init?.signal ?? undefined;
    if (caller?.aborted) return apiFailure(CANCELLED);
    const transfer = new AbortController();
    let timer: ReturnType<typeof setTimeout> | undefined;
    let onCallerAbort: (() => void) | undefined;
    // Raced rather than left to the abort alone: a token getter or a host
    // transfer need not stop when the signal aborts.
    const ended = new Promise<ApiResult<T>>((resolve) => {
      const end = (reason: string) => {
        transfer.abort();
        resolve(apiFailure(reason));
      };
      timer = setTimeout(() => end(TIMED_OUT), this.timeLimitMs);
      onCallerAbort = () => end(CANCELLED);
      caller?.addEventListener("abort", onCallerAbort, { once: true });
    });
    try {
      return await Promise.race([this.attempt<T>(path, { ...init, signal: transfer.signal }, isPublic, unwrapping), ended]);
    } finally {
      clearTimeout(timer);
      if (onCallerAbort) caller?.removeEventListener("abort", onCallerAbort);
    }
  }

  private async attempt<T>(path: string, init: RequestInit & { signal: AbortSignal }, isPublic: boolean, unwrapping: Unwrapping): Promise<ApiResult<T>> {
    try {
      const headers = new Headers(init.headers);
      headers.set("Content-Type", "application/json");
      headers.set("x-correlation-id", createCorrelationId());

      if (!isPublic) {
        const token = await this.getToken();
        // The call already ended; a late token must not report a signed-out user.
        if (init.signal.aborted) return apiFailure(CANCELLED);
        if (!token) {
          this.onAuthFailure?.();
          return apiFailure("No auth token available", 401);
        }
        headers.set("Authorization", `Bearer ${token}`);
      }

      const response = await fetch(this.apiBaseUrl + path, { ...init, headers });
      // A late answer of a call that already ended is only released.
      if (init.signal.aborted) {
        response.body?.cancel().catch(() => {});
        return apiFailure(CANCELLED);
      }

      if (response.status === 401 && !isPublic) {
        // Unread, but released: inside the host an open body holds a transfer there.
        response.body?.cancel().catch(() => {});
        this.onAuthFailure?.();
        return apiFailure("Session expired", 401);
      }

      const succeeded = response.status >= 200 && response.status <= 299;
      const text = await response.text();
      // A 2xx without a body (204 No Content, an empty 200) is a success that
      // carries no data; only a failure status needs a body to explain itself.
      if (succeeded && text.trim() === "") return { ok: true, data: undefined as T };

      const body: unknown = JSON.parse(text);
      if (succeeded) {
        const data = unwrapping === "body" ? body : dataMember(body);
        return { ok: true, data: data as T };
      }
      const message = messageMember(body);
      return apiFailure(message || `API error: ${response.status}`, response.status);
    } catch (error) {
      return apiFailure(error instanceof Error ? error.message : "Network error");
    }
  }
}

function dataMember(body: unknown): unknown {
  return isRecord(body) ? body.data : undefined;
}

function messageMember(body: unknown): string {
  return isRecord(body) && typeof body.message === "string" ? body.message : "";
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null;
}
