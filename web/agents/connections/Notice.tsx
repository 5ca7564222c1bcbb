import type { ReactNode } from "react";
import { cn, ErrorMessage } from "../../ui";

export type NoticeTone = "error" | "warning" | "success";

const TONES: Record<Exclude<NoticeTone, "error">, string> = {
  warning: "border-amber-500/30 bg-amber-500/10 text-amber-800 dark:text-amber-100",
  success: "border-emerald-500/30 bg-emerald-500/10 text-emerald-800 dark:text-emerald-100",
};

/** A titled box; errors take the one error box of the app. */
export function Notice({ tone, title, children }: { tone: NoticeTone; title: string; children?: ReactNode }) {
  if (tone === "error") return <ErrorMessage variant="box" title={title}>{children}</ErrorMessage>;
  return (
    <div role="status" className={cn("rounded-lg border px-4 py-3 text-sm", TONES[tone])}>
      <p className="font-semibold">{title}</p>
      {children !== undefined && <div className="mt-1 break-words">{children}</div>}
    </div>
  );
}
