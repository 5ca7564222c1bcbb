import { useEffect } from "react";
import { useNavigate } from "react-router";

export const CALLBACK_FALLBACK_MS = 1_500;

/**
 * Ends a sign-in redirect. Whatever the auth service made of it, the user
 * lands on "/" and the guards decide from there.
 */
export function OAuthCallbackPage() {
  const navigate = useNavigate();
  useEffect(() => {
    navigate("/", { replace: true });
    // Should the router not have moved, push it there through history.
    const timer = setTimeout(() => {
      window.history.replaceState(null, "", "/");
      window.dispatchEvent(new PopStateEvent("popstate"));
    }, CALLBACK_FALLBACK_MS);
    return () => clearTimeout(timer);
  }, [navigate]);

  return (
    <div className="flex min-h-screen w-full items-center justify-center bg-bg-primary">
      <p className="text-sm text-text-muted">Completing sign-in…</p>
    </div>
  );
}
