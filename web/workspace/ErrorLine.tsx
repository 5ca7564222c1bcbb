import { cn } from "../ui";

/** A failed request, shown where its data would have been. */
export function ErrorLine({ error, className }: { error: { message: string }; className?: string }) {
  return (
    <p role="alert" className={cn("text-sm text-danger", className)}>
      Error: {error.message}
    </p>
  );
}
