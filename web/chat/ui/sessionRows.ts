// Past sessions of a conversation as the session list shows them.

import type { WaitingConversation } from "../delivery";
import { listWithWaiting } from "../delivery";
import type { ChatSessionSummary } from "../types";

export interface SessionRow {
  id: string;
  title: string;
  preview?: string;
  timestamp?: string | number;
  type?: string;
  /** How many of the user's messages wait to reach this session. */
  waiting?: number;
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

/** The listed sessions with the conversations left with waiting messages, those marked. */
export function sessionRowsWithWaiting(sessions: ChatSessionSummary[], waiting: readonly WaitingConversation[]): SessionRow[] {
  const counts = new Map(waiting.map((w) => [w.sessionId, w.count]));
  return listWithWaiting(sessions, waiting).map((session) => {
    const row = toSessionRow(session);
    const count = counts.get(session.sessionId);
    return count === undefined ? row : { ...row, waiting: count };
  });
}
