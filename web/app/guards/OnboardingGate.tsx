import { useEffect, useRef, useState, type ReactNode } from "react";
import { useNavigate } from "react-router";
import { useAuthApi } from "../../api";
import { useAuth } from "../../auth";
import { FullWindowSpinner } from "./FullWindowSpinner";

type OnboardingStatus = "unknown" | "complete" | "incomplete";

// Once per page load: after one trip to onboarding the app is shown even
// while the platform still reports it incomplete.
let redirectedToOnboarding = false;

function RedirectToOnboarding() {
  const navigate = useNavigate();
  useEffect(() => {
    redirectedToOnboarding = true;
    navigate("/onboarding", { replace: true });
  }, [navigate]);
  return null;
}

/** Sends a user whose onboarding is incomplete there once; a failed check never blocks the app. */
export function OnboardingGate({ children }: { children: ReactNode }) {
  const { isLoaded, isSignedIn, orgId } = useAuth();
  const auth = useAuthApi();
  const [status, setStatus] = useState<OnboardingStatus>("unknown");
  const [resolved, setResolved] = useState(false);
  const hasResolved = useRef(false);

  useEffect(() => {
    let live = true;
    const markResolved = () => {
      hasResolved.current = true;
      setResolved(true);
    };
    if (!isLoaded || !isSignedIn) {
      markResolved();
      return;
    }
    auth.getOnboardingStatus().then(
      (result) => {
        if (!live) return;
        setStatus(result.ok && result.data.completed === false ? "incomplete" : "complete");
        markResolved();
      },
      () => {
        if (!live) return;
        if (!hasResolved.current) setStatus("complete");
        markResolved();
      },
    );
    return () => {
      live = false;
    };
  }, [auth, isLoaded, isSignedIn, orgId]);

  if (!resolved) return <FullWindowSpinner />;
  if (status === "incomplete" && !redirectedToOnboarding) return <RedirectToOnboarding />;
  return <>{children}</>;
}
