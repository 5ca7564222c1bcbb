import { AlertTriangle } from "lucide-react";
import { useState, type ReactNode } from "react";
import { Button } from "./Button";
import { cn } from "./cn";

export interface ErrorMessageProps {
  children?: ReactNode;
  /** "inline" is a line of text where the data would have been; "box" stands apart, with an optional title. */
  variant?: "inline" | "box";
  title?: string;
  className?: string;
  /** For an input's aria-describedby or aria-errormessage. */
  id?: string;
  /**
   * Offers "Retry", which calls this: a failed read reads again. While a
   * promise it returns runs, the button shows it is busy and takes no press.
   */
  onRetry?: () => unknown;
}

function RetryButton({ onRetry, className }: { onRetry: () => unknown; className?: string }) {
  const [retrying, setRetrying] = useState(false);
  const retry = () => {
    if (retrying) return;
    const attempt = onRetry();
    if (!(attempt instanceof Promise)) return;
    setRetrying(true);
    void attempt.catch(() => undefined).finally(() => setRetrying(false));
  };
  return (
    <Button variant="secondary" size="sm" className={className} loading={retrying} onClick={retry}>
      Retry
    </Button>
  );
}

/** The one way a failure shows itself: announced as an alert, in the theme's danger colour. */
export function ErrorMessage({ children, variant = "inline", title, className, id, onRetry }: ErrorMessageProps) {
  if (variant === "inline") {
    return (
      <p id={id} role="alert" className={cn("text-sm text-danger", className)}>
        {title && <span className="font-medium">{title}: </span>}
        {children}
        {onRetry && <RetryButton onRetry={onRetry} className="ml-2 align-middle" />}
      </p>
    );
  }
  return (
    <div
      id={id}
      role="alert"
      className={cn(
        "flex items-start gap-2 rounded-lg border border-[color-mix(in_srgb,var(--theme-danger)_40%,transparent)] bg-[var(--theme-danger-soft)] px-3 py-2 text-sm text-text-primary",
        className,
      )}
    >
      <AlertTriangle size={16} className="mt-0.5 shrink-0 text-danger" aria-hidden="true" />
      <div className="min-w-0 break-words">
        {title && <p className="font-medium text-danger">{title}</p>}
        {children !== undefined && children !== null && children !== false && (
          <div className={cn(title && "mt-0.5")}>{children}</div>
        )}
        {onRetry && <RetryButton onRetry={onRetry} className="mt-2" />}
      </div>
    </div>
  );
}
