import type { ReactNode } from "react";
import { Navigate } from "react-router";
import { useAuth } from "../../auth";

/** Nothing until the session is known (no flash of the sign-in page), then sign-in or the children. */
export function RequireAuth({ children }: { children: ReactNode }) {
  const { isLoaded, isSignedIn } = useAuth();
  if (!isLoaded) return null;
  if (!isSignedIn) return <Navigate to="/sign-in" replace />;
  return <>{children}</>;
}
