// Folds server frames into the immutable session snapshot. Every function
// returns the very same object when nothing changed, which is how listeners
// and React know there is nothing to do.

import type { ChatServerEvent } from "./frames";
import type {
  ActivityEntry,
  BrowserTakeover,
  ChatAttachment,
  ChatCursor,
  ChatMessage,
  ChatConnectionStatus,
  ChatTransportSnapshot,
  MessageDelivery,
  ToolActivityEntry,
} from "./types";

export function createInitialChatState(mode = "chat", sessionId: string | null = null): ChatTransportSnapshot {
  return {
    status: "disconnected",
    agentState: "idle",
    sessionId,
    mode,
    messages: [],
    error: null,
    daemonConnected: null,
    toolActivity: null,
    suggestions: [],
    activity: [],
    takeovers: [],
    historyEpoch: 0,
    retryScheduled: false,
    firstAttempt: true,
  };
}

export function createCursor(): ChatCursor {
  return { activeMessageId: null, messageCounter: 0 };
}

/** A shallow update that keeps the old object when every value is already in place. */
export function patchSnapshot(state: ChatTransportSnapshot, changes: Partial<ChatTransportSnapshot>): ChatTransportSnapshot {
  for (const key of Object.keys(changes) as (keyof ChatTransportSnapshot)[]) {
    if (!Object.is(state[key], changes[key])) return { ...state, ...changes };
  }
  return state;
}

/**
 * Moves the connection to `status`, with any other changes. Any status but
 * the way up (connecting, authenticating) ends the first attempt: from then
 * on a connection that is down is a disconnection.
 */
export function withConnectionStatus(
  state: ChatTransportSnapshot,
  status: ChatConnectionStatus,
  changes: Partial<ChatTransportSnapshot> = {},
): ChatTransportSnapshot {
  const onTheWayUp = status === "connecting" || status === "authenticating";
  return patchSnapshot(state, { ...changes, status, firstAttempt: state.firstAttempt && onTheWayUp });
}

function nonEmpty(list: ChatAttachment[] | undefined): ChatAttachment[] | undefined {
  return list && list.length > 0 ? list : undefined;
}

function withAttachments(message: ChatMessage, list: ChatAttachment[] | undefined): ChatMessage {
  return list ? { ...message, attachments: list } : message;
}

function updateMessage(
  messages: ChatMessage[],
  id: string,
  update: (message: ChatMessage) => ChatMessage,
): ChatMessage[] | null {
  const index = messages.findIndex((m) => m.id === id);
  if (index < 0) return null;
  const next = messages.slice();
  next[index] = update(messages[index]);
  return next;
}

function endStreaming(messages: ChatMessage[], id: string | null): ChatMessage[] {
  if (id === null) return messages;
  return updateMessage(messages, id, (m) => ({ ...m, streaming: false })) ?? messages;
}

/** Sets or clears the delivery mark of the listed messages; the same list when none changes. */
export function markDelivery(messages: ChatMessage[], ids: ReadonlySet<string>, delivery: MessageDelivery | undefined): ChatMessage[] {
  if (ids.size === 0) return messages;
  let changed = false;
  const next = messages.map((m) => {
    if (!ids.has(m.id) || m.delivery === delivery) return m;
    changed = true;
    const { delivery: _old, ...rest } = m;
    return delivery ? { ...rest, delivery } : rest;
  });
  return changed ? next : messages;
}

/** Gives every running tool entry the status; the same list when none runs. */
export function markRunningTools(list: ActivityEntry[], status: string): ActivityEntry[] {
  if (!list.some(isRunningTool)) return list;
  return list.map((entry) => (isRunningTool(entry) ? { ...entry, status } : entry));
}

function isRunningTool(entry: ActivityEntry): entry is ToolActivityEntry {
  return entry.kind === "tool" && entry.status === "running";
}

export function appendLocalUserMessage(
  state: ChatTransportSnapshot,
  id: string,
  text: string,
  attachments?: ChatAttachment[],
  now = Date.now(),
  delivery?: MessageDelivery,
): ChatTransportSnapshot {
  const message = withAttachments({ id, role: "user", content: text, timestamp: now }, nonEmpty(attachments));
  if (delivery) message.delivery = delivery;
  return { ...state, messages: [...state.messages, message], suggestions: [], toolActivity: null };
}

function nextGeneratedId(cursor: ChatCursor): string {
  cursor.messageCounter += 1;
  return `msg-${cursor.messageCounter}`;
}

function reduceMessage(
  state: ChatTransportSnapshot,
  frame: Extract<ChatServerEvent, { type: "message" }>,
  cursor: ChatCursor,
  now: number,
): ChatTransportSnapshot {
  const id = frame.messageId ?? cursor.activeMessageId ?? nextGeneratedId(cursor);
  const { messages } = state;

  if (frame.final === true) {
    const attachments = nonEmpty(frame.attachments);
    const next =
      updateMessage(messages, id, (m) => withAttachments({ ...m, content: frame.text, streaming: false }, attachments)) ??
      [...messages, withAttachments({ id, role: "assistant", content: frame.text, timestamp: now, streaming: false }, attachments)];
    cursor.activeMessageId = null;
    return { ...state, messages: next };
  }

  // A message that has ended takes no more text: deltas that come after its
  // final frame (a service that repeats itself) would be glued onto the finished reply.
  if (frame.messageId !== undefined && messages.some((m) => m.id === id && m.streaming !== true)) return state;

  cursor.activeMessageId = id;
  const grow = (m: ChatMessage): ChatMessage => ({
    ...m,
    content: frame.replace === true ? frame.text : m.content + frame.text,
    streaming: true,
  });
  const next =
    updateMessage(messages, id, grow) ??
    [...messages, { id, role: "assistant" as const, content: frame.text, timestamp: now, streaming: true }];
  return { ...state, messages: next };
}

function reduceDone(
  state: ChatTransportSnapshot,
  frame: Extract<ChatServerEvent, { type: "done" }>,
  cursor: ChatCursor,
): ChatTransportSnapshot {
  // The message streaming now wins over the one the frame names.
  const target = cursor.activeMessageId ?? frame.messageId ?? null;
  const attachments = nonEmpty(frame.attachments);
  let messages = state.messages;
  if (target !== null) {
    messages = updateMessage(messages, target, (m) => withAttachments({ ...m, streaming: false }, attachments)) ?? messages;
  } else if (messages.some((m) => m.streaming)) {
    const lastIndex = messages.length - 1;
    messages = messages.map((m, i) =>
      m.streaming ? withAttachments({ ...m, streaming: false }, i === lastIndex ? attachments : undefined) : m,
    );
  }
  cursor.activeMessageId = null;
  return patchSnapshot(state, {
    messages,
    activity: markRunningTools(state.activity, "interrupted"),
    agentState: "idle",
  });
}

const TOOL_OPTIONAL_FIELDS = [
  "summary",
  "argsText",
  "progressText",
  "resultText",
  "isError",
  "durationMs",
  "truncated",
] as const;

function reduceAgentTool(
  state: ChatTransportSnapshot,
  frame: Extract<ChatServerEvent, { type: "agent-tool" }>,
): ChatTransportSnapshot {
  const carried: Partial<ToolActivityEntry> = {};
  for (const field of TOOL_OPTIONAL_FIELDS) {
    if (frame[field] !== undefined) (carried as Record<string, unknown>)[field] = frame[field];
  }
  const index = state.activity.findIndex((e) => e.kind === "tool" && e.toolCallId === frame.toolCallId);
  if (index >= 0) {
    const activity = state.activity.slice();
    activity[index] = { ...(state.activity[index] as ToolActivityEntry), ...carried, status: frame.status, name: frame.name };
    return { ...state, activity };
  }
  const entry: ToolActivityEntry = {
    kind: "tool",
    id: `tool-${frame.toolCallId}`,
    toolCallId: frame.toolCallId,
    name: frame.name,
    status: frame.status,
    ts: frame.ts,
    ...carried,
  };
  return { ...state, activity: [...state.activity, entry] };
}

function reduceThinking(
  state: ChatTransportSnapshot,
  frame: Extract<ChatServerEvent, { type: "agent-thinking" }>,
): ChatTransportSnapshot {
  const index = state.activity.findIndex((e) => e.kind === "thinking" && e.id === frame.id);
  if (index < 0) {
    return { ...state, activity: [...state.activity, { kind: "thinking", id: frame.id, text: frame.text, ts: frame.ts }] };
  }
  if (frame.text === "") return state;
  const activity = state.activity.slice();
  const entry = state.activity[index] as Extract<ActivityEntry, { kind: "thinking" }>;
  activity[index] = { ...entry, text: entry.text + frame.text };
  return { ...state, activity };
}

function reduceActivityReset(state: ChatTransportSnapshot, messageId: string): ChatTransportSnapshot {
  const kept = state.activity.filter((e) => !(e.kind === "thinking" && e.id === messageId));
  const activity = markRunningTools(kept, "interrupted");
  if (activity.length === state.activity.length && activity.every((e, i) => e === state.activity[i])) return state;
  return { ...state, activity };
}

function reduceTakeover(
  state: ChatTransportSnapshot,
  frame: Extract<ChatServerEvent, { type: "browser-takeover" }>,
  now: number,
): ChatTransportSnapshot {
  const index = state.takeovers.findIndex((t) => t.sessionId === frame.sessionId);
  const entry: BrowserTakeover = {
    sessionId: frame.sessionId,
    agentId: frame.agentId,
    instructions: frame.instructions,
    status: frame.status,
    ts: index >= 0 ? state.takeovers[index].ts : now,
  };
  if (frame.url !== undefined) entry.url = frame.url;
  if (frame.agentName !== undefined) entry.agentName = frame.agentName;
  if (index < 0) return { ...state, takeovers: [...state.takeovers, entry] };
  const takeovers = state.takeovers.slice();
  takeovers[index] = entry;
  return { ...state, takeovers };
}

/**
 * Applies one server frame. May move `cursor` (the streaming message and the
 * id counter), which the transport owns and keeps across snapshots.
 */
export function reduceChatEvent(
  state: ChatTransportSnapshot,
  frame: ChatServerEvent,
  cursor: ChatCursor,
  now = Date.now(),
): ChatTransportSnapshot {
  switch (frame.type) {
    case "session":
      return withConnectionStatus(state, "authenticated", { sessionId: frame.sessionId, error: null });
    case "status":
      return patchSnapshot(state, { agentState: frame.state });
    case "message":
      return reduceMessage(state, frame, cursor, now);
    case "done":
      return reduceDone(state, frame, cursor);
    case "mode-changed":
      return patchSnapshot(state, { mode: frame.mode });
    case "error": {
      const messages = endStreaming(state.messages, cursor.activeMessageId);
      cursor.activeMessageId = null;
      return patchSnapshot(state, {
        messages,
        activity: markRunningTools(state.activity, "failed"),
        error: frame.error,
        agentState: "idle",
        toolActivity: null,
      });
    }
    case "daemon-status":
      return patchSnapshot(state, { daemonConnected: frame.connected });
    case "tool-activity":
      return patchSnapshot(state, { toolActivity: frame.status === "running" ? frame.name : null });
    case "suggestions":
      return { ...state, suggestions: frame.suggestions };
    case "user-message": {
      if (state.messages.some((m) => m.id === frame.messageId)) return state;
      const message = withAttachments(
        {
          id: frame.messageId,
          role: "user",
          content: frame.text,
          timestamp: now,
          senderId: frame.senderId,
          senderName: frame.senderName,
        },
        nonEmpty(frame.attachments),
      );
      return { ...state, messages: [...state.messages, message] };
    }
    case "a2a-resolved":
    case "a2a-depth-limit":
      return patchSnapshot(state, { agentState: "idle" });
    case "agent-thinking":
      return reduceThinking(state, frame);
    case "agent-tool":
      return reduceAgentTool(state, frame);
    case "activity-reset":
      return reduceActivityReset(state, frame.messageId);
    case "browser-takeover":
      return reduceTakeover(state, frame, now);
    default:
      return state;
  }
}
