import { vi } from "vitest";
import type { AuthSession } from "../authSession";

/**
 * A stand-in for the auth session, for tests that `vi.mock("…/authSession")`
 * with `useAuthSession: () => authSession.current`.
 */
export const authSession = {
  current: signedIn("user_a"),
  reset() {
    this.current = signedIn("user_a");
  },
};

export function signedIn(userId: string, orgId: string | null = null, token = "tok_" + userId): AuthSession {
  return { isLoaded: true, userId, orgId, getToken: vi.fn(async () => token) };
}

export function signedOut(): AuthSession {
  return { isLoaded: true, userId: null, orgId: null, getToken: vi.fn(async () => null) };
}

export function loading(): AuthSession {
  return { isLoaded: false, userId: null, orgId: null, getToken: vi.fn(async () => null) };
}
