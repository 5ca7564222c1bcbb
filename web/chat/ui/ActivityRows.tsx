import { memo, useMemo } from "react";
import { Ban, Check, ChevronDown, ChevronRight, FileText, Globe, Loader2, Search, Terminal, TriangleAlert, Wrench } from "lucide-react";

import { cn } from "../../ui";
import type { ActivityEntry, ThinkingEntry, ToolActivityEntry } from "../types";
import {
  formatToolDuration,
  summarizeToolArgs,
  TOOL_STATUS_TEXT,
  toolIconFor,
  toolStatusColors,
  toolTitle,
  toolTone,
  type ToolIconKind,
} from "./toolFormat";

const TOOL_ICONS: Record<ToolIconKind, typeof Search> = {
  search: Search,
  terminal: Terminal,
  globe: Globe,
  document: FileText,
  wrench: Wrench,
};

export function ToolStatusBadge({ status, isError }: { status: string; isError?: boolean }) {
  const tone = toolTone(status, isError);
  const icon =
    tone === "running" ? (
      <Loader2 size={12} className="chat-spin text-accent" aria-hidden />
    ) : tone === "success" ? (
      <Check size={12} className="text-success" aria-hidden />
    ) : tone === "danger" ? (
      <TriangleAlert size={12} className="text-danger" aria-hidden />
    ) : (
      <Ban size={12} className="text-warning" aria-hidden />
    );
  return (
    <span className="inline-flex shrink-0 items-center">
      {icon}
      <span className="sr-only">{TOOL_STATUS_TEXT[tone]}</span>
    </span>
  );
}

export function ToolOutputBox({ title, text, truncated, danger }: { title: string; text: string; truncated?: boolean; danger?: boolean }) {
  return (
    <div>
      <div className="mb-1 text-[10px] font-medium tracking-wider text-text-muted uppercase">{title}</div>
      <div className="chat-tool-output">
        <pre
          tabIndex={0}
          aria-label={`${title} output`}
          className={cn(
            "max-h-64 overflow-auto rounded-lg bg-surface-1 p-2 font-mono text-[11px] break-words whitespace-pre-wrap",
            danger ? "text-danger" : "text-text-secondary",
          )}
        >
          {text}
        </pre>
      </div>
      {truncated && <div className="mt-1 text-[11px] text-text-muted italic">… output truncated</div>}
    </div>
  );
}

const hasText = (text: string | undefined): text is string => typeof text === "string" && text.trim() !== "";

interface RowProps {
  chainedWithPrevious: boolean;
  chainedWithNext: boolean;
  expanded: boolean;
  onToggleEntry?: (id: string) => void;
}

/** The gutter of a tool row: a dot, and the rail that links it to its chained neighbours. */
function ToolRail({ chainedWithPrevious, chainedWithNext }: Pick<RowProps, "chainedWithPrevious" | "chainedWithNext">) {
  const railed = chainedWithPrevious || chainedWithNext;
  return (
    <div className="relative w-4 shrink-0" aria-hidden="true">
      {railed && (
        <div
          className="chat-tool-rail absolute left-[7px]"
          data-testid="tool-rail"
          style={{ top: chainedWithPrevious ? 0 : "0.85rem", bottom: chainedWithNext ? 0 : "calc(100% - 0.85rem)" }}
        />
      )}
      <div className="absolute top-[0.7rem] left-[5px] h-[5px] w-[5px] rounded-full bg-text-muted" />
    </div>
  );
}

export function ToolEntryRow({ entry, chainedWithPrevious, chainedWithNext, expanded, onToggleEntry }: RowProps & { entry: ToolActivityEntry }) {
  const Icon = TOOL_ICONS[toolIconFor(entry.name)];
  const colors = toolStatusColors(entry.status, entry.isError);
  const argSummary = useMemo(() => summarizeToolArgs(entry.argsText), [entry.argsText]);
  const running = entry.status === "running";
  const details = (hasText(entry.argsText) || hasText(entry.progressText) || hasText(entry.resultText)) && !!onToggleEntry;
  const title = toolTitle(entry.name);

  return (
    <div className="chat-message-enter flex" data-testid="tool-row">
      <ToolRail chainedWithPrevious={chainedWithPrevious} chainedWithNext={chainedWithNext} />
      {details ? (
        <div
          className="my-0.5 max-w-[85%] min-w-0 flex-1 rounded-lg border border-l-2 border-border text-xs"
          style={{ background: colors.tint, borderLeftColor: colors.accent }}
        >
          <button
            type="button"
            aria-expanded={expanded}
            onClick={() => onToggleEntry?.(entry.id)}
            className="flex w-full min-w-0 items-center gap-2 px-2.5 py-1.5 text-left"
          >
            <Icon size={13} aria-hidden className="shrink-0 text-text-secondary" />
            <span className="shrink-0 font-medium text-text-primary">{title}</span>
            {argSummary && (
              <span className="min-w-0 truncate font-mono text-[11px]" style={{ color: colors.accent }}>
                {argSummary}
              </span>
            )}
            {entry.summary && <span className="min-w-0 truncate text-text-muted">{entry.summary}</span>}
            <span className="ml-auto flex shrink-0 items-center gap-1.5">
              {entry.durationMs !== undefined && <span className="text-text-muted">{formatToolDuration(entry.durationMs)}</span>}
              <ToolStatusBadge status={entry.status} isError={entry.isError} />
              {expanded ? <ChevronDown size={13} aria-hidden /> : <ChevronRight size={13} aria-hidden />}
            </span>
          </button>
          {expanded && (
            <div className="flex flex-col gap-2 px-2.5 pb-2.5">
              {hasText(entry.argsText) && <ToolOutputBox title="Arguments" text={entry.argsText} truncated={entry.truncated?.args} />}
              {running && hasText(entry.progressText) && (
                <ToolOutputBox title="Output" text={entry.progressText} truncated={entry.truncated?.progress} />
              )}
              {!running && hasText(entry.resultText) && (
                <ToolOutputBox
                  title="Result"
                  text={entry.resultText}
                  truncated={entry.truncated?.result}
                  danger={entry.isError === true || entry.status === "failed"}
                />
              )}
            </div>
          )}
        </div>
      ) : (
        <div className="my-0.5 inline-flex max-w-[85%] min-w-0 items-center gap-1.5 rounded-full border border-border bg-surface-2 px-2.5 py-1 text-xs">
          <Icon size={13} aria-hidden className="shrink-0 text-text-secondary" />
          <span className="min-w-0 truncate text-text-primary">
            {title}
            {entry.summary ? `: ${entry.summary}` : ""}
          </span>
          <ToolStatusBadge status={entry.status} isError={entry.isError} />
        </div>
      )}
    </div>
  );
}

export function ThinkingEntryRow({ entry, expanded, onToggleEntry }: { entry: ThinkingEntry; expanded: boolean; onToggleEntry?: (id: string) => void }) {
  const toggles = hasText(entry.text) && !!onToggleEntry;
  const line = <span className="text-xs text-text-muted italic">Thinking…</span>;
  return (
    <div className="chat-message-enter ml-4 border-l-2 border-accent/40 pl-2.5">
      {toggles ? (
        <button type="button" aria-expanded={expanded} onClick={() => onToggleEntry?.(entry.id)} className="flex items-center gap-1">
          {expanded ? <ChevronDown size={12} aria-hidden className="text-text-muted" /> : <ChevronRight size={12} aria-hidden className="text-text-muted" />}
          {line}
        </button>
      ) : (
        line
      )}
      {toggles && expanded && <p className="mt-1 text-xs break-words whitespace-pre-wrap text-text-muted">{entry.text}</p>}
    </div>
  );
}

export interface ActivityEntryRowProps extends RowProps {
  entry: ActivityEntry;
}

export const ActivityEntryRow = memo(function ActivityEntryRow({ entry, ...row }: ActivityEntryRowProps) {
  if (entry.kind === "thinking") return <ThinkingEntryRow entry={entry} expanded={row.expanded} onToggleEntry={row.onToggleEntry} />;
  return <ToolEntryRow entry={entry} {...row} />;
});
