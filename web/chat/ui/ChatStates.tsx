// The small states of a conversation: empty, thinking, tool in use, loading,
// suggestions and the day separator.

import type { ReactNode } from "react";

import { Skeleton } from "../../ui";
import type { ChatSuggestion } from "../types";
import { dayLabel } from "./timeline";

export interface ChatPrompt {
  label: string;
  message: string;
}

export interface ChatEmptyStateProps {
  title?: string;
  subtitle?: string;
  icon?: ReactNode;
  avatar?: ReactNode;
  prompts?: ChatPrompt[];
  onPromptClick?: (message: string) => void;
}

export function ChatEmptyState({
  title = "Send a message to get started",
  subtitle = "Your agent is ready to chat",
  icon,
  avatar,
  prompts,
  onPromptClick,
}: ChatEmptyStateProps) {
  const badge = avatar ?? icon;
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-2 p-6 text-center">
      {badge && <div className="mb-2 flex h-16 w-16 items-center justify-center overflow-hidden rounded-full bg-surface-2">{badge}</div>}
      <p className="text-sm font-medium text-text-secondary">{title}</p>
      <p className="text-xs text-text-muted">{subtitle}</p>
      {prompts && prompts.length > 0 && onPromptClick && (
        <div className="mt-3 flex flex-wrap justify-center gap-2">
          {prompts.map((prompt) => (
            <button key={prompt.label} type="button" className="chat-suggestion-chip" onClick={() => onPromptClick(prompt.message)}>
              {prompt.label}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}

export function ThinkingIndicator({ label = "Thinking..." }: { label?: string }) {
  return (
    <div
      role="status"
      aria-live="polite"
      aria-label="Agent is thinking"
      className="chat-message-enter inline-flex items-center gap-2 self-start rounded-full border border-border bg-surface-2 px-3 py-1.5 text-xs text-text-muted"
    >
      <span className="flex gap-1" aria-hidden="true">
        {[0, 1, 2].map((i) => (
          <span key={i} className="chat-reading-dot h-1.5 w-1.5 rounded-full bg-accent" style={{ animationDelay: `${i * 0.2}s` }} />
        ))}
      </span>
      {label}
    </div>
  );
}

export function ActivityLine({ activity }: { activity: string | null | undefined }) {
  if (!activity) return null;
  return (
    <div className="chat-message-enter inline-flex items-center gap-2 self-start rounded-full border border-border bg-surface-2 px-3 py-1 text-xs text-text-muted">
      <span className="chat-reading-dot h-1.5 w-1.5 rounded-full bg-accent" aria-hidden="true" />
      {activity.replace(/_/g, " ")}...
    </div>
  );
}

const SKELETON_ROWS: { role: "assistant" | "user"; widths: string[] }[] = [
  { role: "assistant", widths: ["80%", "55%"] },
  { role: "user", widths: ["40%"] },
  { role: "assistant", widths: ["70%", "85%", "45%"] },
  { role: "user", widths: ["30%"] },
];

export function LoadingConversation({ label = "Loading conversation", status }: { label?: string; status?: string }) {
  return (
    <div role="status" aria-live="polite" aria-label={label} className="flex flex-1 flex-col gap-4 overflow-hidden px-4 py-3">
      {SKELETON_ROWS.map((row, i) =>
        row.role === "assistant" ? (
          <div key={i} className="flex gap-2.5">
            <Skeleton width="w-6" height="h-6" radius="rounded-full" className="shrink-0" />
            <div className="flex flex-1 flex-col gap-1.5">
              {row.widths.map((width, j) => (
                <Skeleton key={j} height="h-[0.9rem]" width="" style={{ width, animationDelay: `${(3 * i + j) * 120}ms` }} />
              ))}
            </div>
          </div>
        ) : (
          <div key={i} className="flex justify-end">
            <Skeleton height="h-8" width="" radius="rounded-2xl" style={{ width: row.widths[0], animationDelay: `${i * 120}ms` }} />
          </div>
        ),
      )}
      {status && <p className="text-center text-xs text-text-muted">{status}</p>}
      <span className="sr-only">{label}</span>
    </div>
  );
}

export interface SuggestionChipsProps {
  suggestions: ChatSuggestion[];
  onSelect: (suggestion: ChatSuggestion) => void;
  disabled?: boolean;
  showLabel?: boolean;
  /** Icons are left out where a screen shows suggestions by label only. */
  showIcons?: boolean;
}

export function SuggestionChips({ suggestions, onSelect, disabled = false, showLabel = false, showIcons = true }: SuggestionChipsProps) {
  if (suggestions.length === 0) return null;
  return (
    <div className="chat-message-enter flex flex-col gap-1.5">
      {showLabel && <span className="text-[11px] tracking-wider text-text-muted uppercase">Suggested</span>}
      <div className="flex flex-wrap gap-2">
        {suggestions.map((suggestion, i) => (
          <button key={i} type="button" className="chat-suggestion-chip" disabled={disabled} onClick={() => onSelect(suggestion)}>
            {showIcons && suggestion.icon && <span aria-hidden="true">{suggestion.icon}</span>}
            {suggestion.label}
          </button>
        ))}
      </div>
    </div>
  );
}

export function DaySeparator({ ts }: { ts: number }) {
  const label = dayLabel(ts);
  return (
    <div className="flex items-center gap-3 py-1" role="separator" aria-label={label}>
      <div className="h-px flex-1 bg-border" />
      <span className="rounded-full border border-border bg-surface-2 px-2.5 py-0.5 text-[11px] text-text-muted">{label}</span>
      <div className="h-px flex-1 bg-border" />
    </div>
  );
}

/** In place of an empty conversation when the connection failed and will not come back by itself. */
export function ConnectionFailed({ error, onReconnect }: { error: string; onReconnect?: () => void }) {
  return (
    <div role="alert" className="flex flex-1 flex-col items-center justify-center gap-2 p-6 text-center" data-testid="connection-failed">
      <p className="text-sm font-medium text-text-secondary">Couldn't connect to the chat</p>
      <p className="text-xs text-danger">{error}</p>
      {onReconnect && (
        <button
          type="button"
          onClick={onReconnect}
          className="mt-2 rounded-md border border-border px-3 py-1 text-xs text-text-primary hover:bg-surface-2"
        >
          Reconnect
        </button>
      )}
    </div>
  );
}

/** The chat of an agent that the platform does not know. */
export function AgentNotFound() {
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-2 p-6 text-center" data-testid="agent-not-found">
      <h1 className="text-base font-semibold text-text-primary">Agent not found</h1>
      <p className="text-sm text-text-secondary">This agent does not exist, or it is not part of this workspace.</p>
    </div>
  );
}
