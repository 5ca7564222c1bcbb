// The hosted auth service out of reach is a state of the machine, not a fault
// of the program: the page says so and tries again instead of crashing.

export class AuthServiceUnreachable extends Error {
  constructor(cause?: unknown) {
    super("The auth service cannot be reached", { cause });
    this.name = "AuthServiceUnreachable";
  }
}

/**
 * Loading the auth client failed; when the cause is the network (the SDK
 * tags its request failures with the code "network_error", or only words
 * them so when it is not asked to tag them) or the machine says it is
 * offline, the failure becomes `AuthServiceUnreachable`. Anything else stays
 * as it was.
 */
export function asAuthLoadFailure(error: unknown, online = typeof navigator === "undefined" || navigator.onLine): unknown {
  if (error instanceof AuthServiceUnreachable) return error;
  const { code, message } = (typeof error === "object" && error !== null ? error : {}) as { code?: unknown; message?: unknown };
  const networkFailed = code === "network_error" || (typeof message === "string" && message.includes("ClerkJS: Network error"));
  return networkFailed || !online ? new AuthServiceUnreachable(error) : error;
}
