import { Spinner } from "../../ui/Spinner";

/** The whole window waiting; `label`, when given, says for what in words beside the spinner. */
export function FullWindowSpinner({ label }: { label?: string }) {
  return (
    <div
      className="flex h-screen w-full items-center justify-center gap-2 text-text-muted"
      role="status"
      aria-label={label ?? "Loading"}
    >
      <Spinner size={20} />
      {label && <span className="text-sm">{label}</span>}
    </div>
  );
}
