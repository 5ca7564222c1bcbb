import type { ReactNode } from "react";
import { cn } from "./cn";

export interface PageHeaderProps {
  eyebrow?: ReactNode;
  title: ReactNode;
  description?: ReactNode;
  actions?: ReactNode;
  as?: "h1" | "h2" | "h3";
  className?: string;
}

export function PageHeader({ eyebrow, title, description, actions, as: Heading = "h2", className }: PageHeaderProps) {
  return (
    <header className={cn("flex flex-col gap-4 sm:flex-row sm:items-start sm:justify-between", className)}>
      <div className="min-w-0">
        {eyebrow && (
          <p className="text-[length:var(--text-caption)] font-semibold uppercase tracking-[var(--tracking-caps)] text-text-muted">
            {eyebrow}
          </p>
        )}
        <Heading className="text-[length:var(--text-h2)] font-semibold leading-[var(--leading-snug)] tracking-[var(--tracking-tight)] text-text-primary">
          {title}
        </Heading>
        {description && (
          <p className="mt-1 max-w-[672px] text-[length:var(--text-body)] leading-[var(--leading-relaxed)] text-text-secondary">
            {description}
          </p>
        )}
      </div>
      {actions && <div className="flex shrink-0 items-center gap-2">{actions}</div>}
    </header>
  );
}
