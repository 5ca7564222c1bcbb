import type { ReactNode } from "react";

/** Icon tile, the name as the page's heading, and one muted line of facts. */
export function DetailHeader({ icon, title, badge, facts }: { icon: ReactNode; title: string; badge?: ReactNode; facts: string[] }) {
  return (
    <header className="flex items-start gap-4">
      <div className="flex h-12 w-12 shrink-0 items-center justify-center rounded-xl bg-[var(--theme-accent-soft)] text-accent">{icon}</div>
      <div className="min-w-0 flex-1">
        <div className="flex min-w-0 items-center gap-2">
          <h1 className="truncate text-[length:var(--text-h2)] font-semibold text-text-primary">{title}</h1>
          {badge}
        </div>
        <p className="mt-1 text-sm text-text-secondary">{facts.join(" · ")}</p>
      </div>
    </header>
  );
}
