import { cn } from "../../ui";

/** The red box in which a failed action or load shows the platform's text. */
export function ErrorBox({ message, title, className }: { message: string; title?: string; className?: string }) {
  return (
    <div
      role="alert"
      className={cn(
        "rounded-lg border border-[color-mix(in_srgb,var(--theme-danger)_40%,transparent)] bg-[var(--theme-danger-soft)] px-4 py-3 text-sm text-text-primary",
        className,
      )}
    >
      {title && <p className="font-medium text-danger">{title}</p>}
      <p className={cn(title && "mt-0.5")}>{message}</p>
    </div>
  );
}

/** A failed action or load, under the heading "Something went wrong". */
export function FailureBox({ message, className }: { message: string; className?: string }) {
  return <ErrorBox title="Something went wrong" message={message} className={className} />;
}
