import { ArrowLeft } from "lucide-react";
import { useNavigate } from "react-router";
import { SignIn, useAuth } from "../../auth";
import { Button } from "../../ui";

export function SignInPage() {
  const { isSignedIn } = useAuth();
  const navigate = useNavigate();
  return (
    <main className="relative flex min-h-screen w-full items-center justify-center overflow-hidden bg-bg-primary">
      <h1 className="sr-only">Sign in to Zelm</h1>
      <div className="glow-blur bg-accent" style={{ top: "25%", left: -80 }} />
      <div className="glow-blur bg-purple-500" style={{ bottom: "25%", right: -80 }} />
      {/* Adding another account: until it signs in, the signed-in one is still there to go back to. */}
      {isSignedIn && (
        <div className="absolute top-4 left-4 z-10">
          <Button variant="ghost" size="sm" onClick={() => navigate("/", { replace: true })}>
            <ArrowLeft size={14} aria-hidden="true" />
            Back
          </Button>
        </div>
      )}
      <div className="relative">
        {/* The sign-up link leads back here: new accounts start from the same form. */}
        <SignIn routing="hash" signUpUrl="/sign-in" />
      </div>
    </main>
  );
}
