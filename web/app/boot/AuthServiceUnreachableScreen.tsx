import { Button } from "../../ui/Button";

/** Inside the host, while the auth service cannot be reached; the load tries again by itself meanwhile. */
export function AuthServiceUnreachableScreen({ retrying, onRetry }: { retrying: boolean; onRetry: () => void }) {
  return (
    <main className="flex h-screen w-full items-center justify-center bg-bg-primary p-6">
      <div className="max-w-md rounded-2xl border border-border bg-bg-secondary p-8 text-center shadow-elevated">
        <h1 className="text-xl font-semibold text-text-primary">Can't reach the sign-in service</h1>
        <p className="mt-2 text-sm text-text-secondary">
          Zelm needs it to start. Check your internet connection; Zelm carries on by itself once the service answers.
        </p>
        <Button className="mt-6" loading={retrying} onClick={onRetry}>
          Retry
        </Button>
      </div>
    </main>
  );
}
