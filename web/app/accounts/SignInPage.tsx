import { SignIn } from "../../auth";

export function SignInPage() {
  return (
    <main className="relative flex min-h-screen w-full items-center justify-center overflow-hidden bg-bg-primary">
      <h1 className="sr-only">Sign in to Zelm</h1>
      <div className="glow-blur bg-accent" style={{ top: "25%", left: -80 }} />
      <div className="glow-blur bg-purple-500" style={{ bottom: "25%", right: -80 }} />
      <div className="relative">
        {/* The sign-up link leads back here: new accounts start from the same form. */}
        <SignIn routing="hash" signUpUrl="/sign-in" />
      </div>
    </main>
  );
}
