import { X } from "lucide-react";

/** The small round "Dismiss" of the call's floating notes. */
export function DismissButton({ onDismiss }: { onDismiss: () => void }) {
  return (
    <button
      type="button"
      aria-label="Dismiss"
      title="Dismiss"
      onClick={onDismiss}
      className="inline-flex h-6 w-6 items-center justify-center rounded-full text-text-muted hover:text-text-primary"
    >
      <X size={12} />
    </button>
  );
}

/** A call that could not start, said where the user started it. */
export function CallFailedNotice({ text, onDismiss }: { text: string; onDismiss: () => void }) {
  return (
    <div role="alert" className="inline-flex items-center gap-2 rounded-full border border-border bg-surface-elevated px-3 py-1.5 text-sm text-danger shadow-elevated">
      <span>{text}</span>
      <DismissButton onDismiss={onDismiss} />
    </div>
  );
}
