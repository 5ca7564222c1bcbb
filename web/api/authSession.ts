import { useAuth } from "@clerk/clerk-react";

export interface AuthSession {
  isLoaded: boolean;
  userId: string | null;
  /** The active organisation; null in the personal workspace. */
  orgId: string | null;
  getToken: () => Promise<string | null>;
}

/** The parts of the auth service's session that the data layer reads. */
export function useAuthSession(): AuthSession {
  const auth = useAuth();
  return {
    isLoaded: auth.isLoaded,
    userId: auth.userId ?? null,
    orgId: auth.orgId ?? null,
    getToken: auth.getToken,
  };
}
