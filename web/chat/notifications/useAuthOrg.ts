import { useAuth } from "../../auth";

export interface AuthOrg {
  /** The active organisation; null in the personal account. */
  orgId: string | null;
  /** The auth service has loaded and a user is signed in. */
  ready: boolean;
}

export function useAuthOrg(): AuthOrg {
  const { isLoaded, isSignedIn, orgId } = useAuth();
  return { orgId: orgId ?? null, ready: isLoaded && isSignedIn === true };
}
