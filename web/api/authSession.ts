import { useAuth } from "../auth";

export interface AuthSession {
  isLoaded: boolean;
  userId: string | null;
  /** The active organisation; null in the personal workspace. */
  orgId: string | null;
  getToken: () => Promise<string | null>;
}

/** The parts of the auth session that the data layer reads. */
export function useAuthSession(): AuthSession {
  const { isLoaded, userId, orgId, getToken } = useAuth();
  return { isLoaded, userId, orgId, getToken };
}
