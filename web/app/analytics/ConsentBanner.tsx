import { useConsent } from "./AnalyticsProvider";

export function ConsentBanner() {
  const { status, grant, deny } = useConsent();
  if (status !== "unknown") return null;
  return (
    <div role="dialog" aria-label="Analytics consent" className="pointer-events-none fixed inset-x-4 bottom-4 z-[9999] flex justify-center">
      <div className="pointer-events-auto flex w-full max-w-2xl flex-col gap-3 rounded-2xl border border-border bg-bg-secondary p-4 shadow-elevated sm:flex-row sm:items-center">
        <p className="flex-1 text-xs leading-relaxed text-text-secondary">
          Zelm uses privacy-friendly product analytics to understand how the desktop app is used and improve it. Nothing is
          collected until you accept.
        </p>
        <div className="flex shrink-0 gap-2">
          <button type="button" onClick={deny} className="rounded-lg border border-border px-3 py-1.5 text-xs font-medium text-text-primary">
            Reject
          </button>
          <button type="button" onClick={grant} className="rounded-lg bg-accent px-3 py-1.5 text-xs font-medium text-white">
            Accept
          </button>
        </div>
      </div>
    </div>
  );
}
