import type { ReactNode } from "react";

/** A step's heading, lead text, body and the row of buttons under it. */
export function StepFrame({ title, lead, children, footer }: { title: string; lead: ReactNode; children?: ReactNode; footer: ReactNode }) {
  return (
    <section aria-labelledby="wizard-step-title" className="flex flex-col gap-5">
      <div>
        <h2 id="wizard-step-title" className="text-xl font-semibold text-text-primary">
          {title}
        </h2>
        <p className="mt-1 text-sm text-text-secondary">{lead}</p>
      </div>
      {children}
      <div className="flex items-center justify-between gap-3 pt-2">{footer}</div>
    </section>
  );
}

export function Caption({ children }: { children: ReactNode }) {
  return (
    <h3 className="text-[length:var(--text-caption)] font-semibold uppercase tracking-[var(--tracking-caps)] text-text-secondary">
      {children}
    </h3>
  );
}
