import type { ReactNode } from "react";
import { useAuth } from "../../auth";
import { Redirect } from "./Redirect";

/** Nothing until the session is known (no flash of the sign-in page), then sign-in or the children. */
export function RequireAuth({ children }: { children: ReactNode }) {
  const { isLoaded, isSignedIn } = useAuth();
  if (!isLoaded) return null;
  if (!isSignedIn) return <Redirect to="/sign-in" />;
  return <>{children}</>;
}
