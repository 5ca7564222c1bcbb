import { Globe, Hand } from "lucide-react";

import { agentRoute } from "../agentRoute";
import type { BrowserTakeover } from "../types";
import { AppLink } from "./AppLink";

function hostOf(url: string | undefined): string | null {
  if (!url) return null;
  try {
    return new URL(url).host;
  } catch {
    return null;
  }
}

export function takeoverPath(entry: BrowserTakeover): string {
  return agentRoute(entry.agentId, `?tab=browser&session=${encodeURIComponent(entry.sessionId)}`);
}

export function BrowserTakeoverCard({ entry }: { entry: BrowserTakeover }) {
  const host = hostOf(entry.url);
  return (
    <div className="chat-message-enter max-w-[85%] rounded-xl border border-accent/50 p-3 text-sm" style={{ background: "var(--theme-accent-soft)" }}>
      <div className="flex items-center gap-2 font-medium text-text-primary">
        <Globe size={15} aria-hidden className="text-accent" />
        {entry.agentName ? `${entry.agentName} needs your help` : "The agent needs your help"}
      </div>
      <p className="mt-1.5 break-words whitespace-pre-wrap text-text-secondary">{entry.instructions}</p>
      {host && <p className="mt-1 text-xs text-text-muted">on {host}</p>}
      {entry.status === "awaiting_human" ? (
        <AppLink
          to={takeoverPath(entry)}
          className="mt-2.5 inline-flex items-center gap-1.5 rounded-lg bg-accent px-3 py-1.5 text-xs font-medium text-white hover:bg-accent-hover"
        >
          <Hand size={13} aria-hidden />
          Take over the browser
        </AppLink>
      ) : (
        <p className="mt-2 text-xs text-text-muted">This takeover request is no longer active.</p>
      )}
    </div>
  );
}
