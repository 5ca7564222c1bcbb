import type { ApiClient, ApiResult } from "../client";
import { apiFailure } from "../result";
import type { Route } from "./path";

export interface Call {
  /** Left out for GET, which the fetch default already is. */
  method?: "POST" | "PUT" | "PATCH" | "DELETE";
  /** A query string from ./query, "?" included. */
  query?: string;
  /** Serialised as the JSON body; undefined sends no body. */
  json?: unknown;
  /** Sent as the body as it is (file contents). */
  text?: string;
  /** Sent without a bearer token. */
  public?: boolean;
  /** Aborts the call: it ends at once as cancelled, and its request is dropped. */
  signal?: AbortSignal;
}

/** What a caller that may give up on a write passes along with it. */
export type CallOptions = Pick<Call, "signal">;

/** Sends one endpoint call; a refused route becomes a failure without any request. */
export function send<T>(client: ApiClient, route: Route, call: Call = {}): Promise<ApiResult<T>> {
  if (!route.ok) return Promise.resolve(apiFailure(route.error));
  const init: RequestInit = {};
  if (call.method) init.method = call.method;
  if (call.json !== undefined) init.body = JSON.stringify(call.json);
  else if (call.text !== undefined) init.body = call.text;
  if (call.signal) init.signal = call.signal;
  const url = route.path + (call.query ?? "");
  return call.public ? client.publicRequest<T>(url, init) : client.request<T>(url, init);
}
