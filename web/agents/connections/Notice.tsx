import type { ReactNode } from "react";
import { cn } from "../../ui";

export type NoticeTone = "error" | "warning" | "success";

const TONES: Record<NoticeTone, string> = {
  error: "border-rose-500/30 bg-rose-500/10 text-rose-700 dark:text-rose-200",
  warning: "border-amber-500/30 bg-amber-500/10 text-amber-800 dark:text-amber-100",
  success: "border-emerald-500/30 bg-emerald-500/10 text-emerald-800 dark:text-emerald-100",
};

/** A titled box; errors are announced as alerts where they appear. */
export function Notice({ tone, title, children }: { tone: NoticeTone; title: string; children?: ReactNode }) {
  return (
    <div role={tone === "error" ? "alert" : "status"} className={cn("rounded-lg border px-4 py-3 text-sm", TONES[tone])}>
      <p className="font-semibold">{title}</p>
      {children !== undefined && <div className="mt-1 break-words">{children}</div>}
    </div>
  );
}

export const errorText = (error: unknown, fallback: string): string =>
  error instanceof Error && error.message ? error.message : typeof error === "string" && error ? error : fallback;
