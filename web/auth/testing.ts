// Unit-test helpers over the in-memory auth service (which vitest always uses).
import { authStandIn, resetAuthStandIn } from "./memory/sdk";
import { DEFAULT_SEED, STANDIN_STORAGE_KEY, type AuthSeed } from "./memory/store";

export { authStandIn, DEFAULT_SEED, type AuthSeed };

/** Starts over with the given seed (default users ada@ and grace@example.test, password "password"). */
export function resetAuth(seed: AuthSeed = DEFAULT_SEED): void {
  localStorage.removeItem(STANDIN_STORAGE_KEY);
  window.__ZELM_AUTH_SEED__ = seed;
  resetAuthStandIn();
}

export function signInAs(email: string, password = "password") {
  return authStandIn().signIn(email, password);
}
