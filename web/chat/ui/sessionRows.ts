// Past sessions of a conversation as the session list shows them.

import type { ChatSessionSummary } from "../types";

export interface SessionRow {
  id: string;
  title: string;
  preview?: string;
  timestamp?: string | number;
  type?: string;
}

export function toSessionRow(session: ChatSessionSummary): SessionRow {
  return {
    id: session.sessionId,
    title: session.title || `${session.messageCount ?? 0} messages`,
    preview: session.preview,
    timestamp: session.lastMessageAt ?? session.createdAt,
    type: session.type,
  };
}
