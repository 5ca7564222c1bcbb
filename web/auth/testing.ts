// Unit-test helpers over the in-memory auth service (which vitest always uses).
import { authStandIn, resetAuthStandIn } from "./memory/sdk";
import { DEFAULT_SEED, STANDIN_STORAGE_KEY, STANDIN_UNANSWERED_KEY, STANDIN_UNREACHABLE_KEY, type AuthSeed } from "./memory/store";

export { authStandIn, DEFAULT_SEED, type AuthSeed };

/** Starts over with the given seed (default users ada@ and grace@example.test, password "password"). */
export function resetAuth(seed: AuthSeed = DEFAULT_SEED): void {
  localStorage.removeItem(STANDIN_STORAGE_KEY);
  localStorage.removeItem(STANDIN_UNREACHABLE_KEY);
  localStorage.removeItem(STANDIN_UNANSWERED_KEY);
  window.__ZELM_AUTH_SEED__ = seed;
  resetAuthStandIn();
}

export function signInAs(email: string, password = "password") {
  return authStandIn().signIn(email, password);
}

/** Inside a fake host, loading the auth client fails as it does offline until the service is reachable again. */
export function setAuthServiceReachable(reachable: boolean): void {
  if (reachable) localStorage.removeItem(STANDIN_UNREACHABLE_KEY);
  else localStorage.setItem(STANDIN_UNREACHABLE_KEY, "1");
}
