// How tool calls read in the activity timeline.

export type ToolIconKind = "search" | "terminal" | "globe" | "document" | "wrench";

const ICON_RULES: [ToolIconKind, string[]][] = [
  ["search", ["search", "grep", "find"]],
  ["terminal", ["bash", "exec", "shell", "run", "command"]],
  ["globe", ["web", "fetch", "http", "browse", "url"]],
  ["document", ["file", "read", "write", "edit", "cat"]],
];

/** "read_file" → "Read File". */
export function toolTitle(name: string): string {
  return name
    .replace(/[_-]+/g, " ")
    .replace(/(^|\s)(\S)/g, (_, space: string, letter: string) => space + letter.toUpperCase())
    .trim();
}

export function toolIconFor(name: string): ToolIconKind {
  const lower = name.toLowerCase();
  for (const [icon, words] of ICON_RULES) if (words.some((w) => lower.includes(w))) return icon;
  return "wrench";
}

export function formatToolDuration(ms: number): string {
  if (ms < 1000) return `${Math.round(ms)}ms`;
  const seconds = ms / 1000;
  if (seconds < 10) return `${seconds.toFixed(1)}s`;
  if (seconds < 60) return `${Math.floor(seconds)}s`;
  const minutes = Math.floor(seconds / 60);
  return `${minutes}m ${Math.round(seconds - minutes * 60)}s`;
}

const SUMMARY_FIELDS = ["command", "cmd", "path", "file_path", "filePath", "query", "pattern", "url"];
const SUMMARY_MAX = 60;

/** One line that says what a call was asked to do, or undefined. */
export function summarizeToolArgs(argsText: string | undefined): string | undefined {
  const text = argsText?.trim();
  if (!text) return undefined;
  let summary: string | undefined;
  if (text.startsWith("{")) {
    try {
      const parsed: unknown = JSON.parse(text);
      if (parsed && typeof parsed === "object") {
        for (const field of SUMMARY_FIELDS) {
          const value = (parsed as Record<string, unknown>)[field];
          if (typeof value === "string" && value.trim() !== "") {
            summary = value.trim();
            break;
          }
        }
      }
    } catch {
      // Not JSON after all: the first line says enough.
    }
  }
  summary ??= text.split("\n").find((line) => line.trim() !== "")?.trim() ?? "";
  return summary.length > SUMMARY_MAX ? summary.slice(0, SUMMARY_MAX - 1) + "…" : summary;
}

export type ToolTone = "running" | "success" | "danger" | "warning";

export function toolTone(status: string, isError?: boolean): ToolTone {
  if (status === "running") return "running";
  if (status === "failed" || isError) return "danger";
  if (status === "done") return "success";
  return "warning";
}

export interface ToolStatusColors {
  accent: string;
  tint: string;
}

const TONE_COLORS: Record<ToolTone, ToolStatusColors> = {
  running: { accent: "var(--color-accent)", tint: "var(--theme-accent-soft)" },
  success: { accent: "var(--color-success)", tint: "var(--theme-success-soft)" },
  danger: { accent: "var(--color-danger)", tint: "var(--theme-danger-soft)" },
  warning: { accent: "var(--color-warning)", tint: "var(--theme-warning-soft)" },
};

export function toolStatusColors(status: string, isError?: boolean): ToolStatusColors {
  return TONE_COLORS[toolTone(status, isError)];
}

export const TOOL_STATUS_TEXT: Record<ToolTone, string> = {
  running: "running",
  success: "done",
  danger: "failed",
  warning: "stopped",
};
