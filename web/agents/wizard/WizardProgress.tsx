import { cn } from "../../ui";

export function WizardProgress({ current, total, labels }: { current: number; total: number; labels: readonly string[] }) {
  return (
    <nav aria-label="Progress" className="mb-6">
      <ol className="flex gap-2">
        {Array.from({ length: total }, (_, i) => (
          <li key={i} className="flex flex-1 flex-col gap-1.5" aria-current={i === current ? "step" : undefined}>
            <span
              aria-hidden="true"
              className={cn("h-1 rounded-full", i <= current ? "bg-accent" : "bg-[var(--theme-glass-border)]")}
            />
            <span className={cn("text-xs", i === current ? "font-semibold text-text-primary" : "text-text-secondary")}>
              {labels[i]}
            </span>
          </li>
        ))}
      </ol>
    </nav>
  );
}
