/**
 * What every REST call yields. It is returned, never thrown, so a screen can
 * show `error` as it comes; `status` is present only when the server answered
 * 401, answered with a JSON body, or no token was available.
 */
export type ApiResult<T> =
  | { ok: true; data: T }
  | { ok: false; error: string; status?: number };

export type ApiFailure = Extract<ApiResult<never>, { ok: false }>;

/** An error thrown by `unwrap`; `status` exists only when the envelope had one. */
export interface ApiError extends Error {
  status?: number;
}

export function apiFailure(error: string, status?: number): ApiFailure {
  return status === undefined ? { ok: false, error } : { ok: false, error, status };
}

/** The one bridge from envelopes to thrown errors, for query functions and mutations. */
export function unwrap<T>(result: ApiResult<T>): T {
  if (result.ok) return result.data;
  const error: ApiError = new Error(result.error);
  if (result.status !== undefined) error.status = result.status;
  throw error;
}
