import { useAuth, useUser } from "./auth";

// A minimal screen until the route table takes over.
export function App() {
  const { isLoaded, isSignedIn } = useAuth();
  const { user } = useUser();
  return (
    <main className="flex flex-1 flex-col items-center justify-center gap-2 bg-bg-primary text-text-primary">
      <h1 className="text-2xl font-semibold">Zelm</h1>
      {isLoaded && (
        <p className="text-sm text-text-secondary" data-testid="auth-state">
          {isSignedIn ? `Signed in as ${user?.fullName ?? user?.primaryEmailAddress ?? "Account"}` : "Signed out"}
        </p>
      )}
    </main>
  );
}

export default App;
