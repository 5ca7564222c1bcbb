// The wire frames of a chat session, and the check that turns raw socket data
// into one of them. A frame that lacks a field its type needs is dropped here,
// so the reducer never folds `undefined` into a message or a tool entry.

import { validAttachments, validSuggestions } from "./records";
import type { ChatAttachment, ChatSuggestion, ToolCallDetails } from "./types";

export interface ChatMessageFrame {
  type: "message";
  text: string;
  attachments?: ChatAttachment[];
  /**
   * Drawn by the client for each message; a service that stores it with the
   * message lets the client tell its own message from the same words
   * written elsewhere.
   */
  clientMessageId?: string;
}

export type ChatControlFrame =
  | { type: "control"; action: "switch-mode"; mode: string }
  | { type: "control"; action: "new-session" }
  | { type: "control"; action: "cancel" }
  | { type: "control"; action: "resume-session"; sessionId: string };

export interface ChatRpcRequest {
  type: "req";
  id: string;
  method: string;
  params: Record<string, unknown>;
}

export type ChatClientFrame = ChatMessageFrame | ChatControlFrame | ChatRpcRequest;

export interface ChatRpcResponse {
  type: "res";
  id: string;
  ok: boolean;
  data?: unknown;
  error?: string;
}

export interface ChatSessionEvent {
  type: "session";
  sessionId: string;
}

export interface ChatStatusEvent {
  type: "status";
  state: string;
}

export interface ChatMessageEvent {
  type: "message";
  text: string;
  messageId?: string;
  final?: boolean;
  replace?: boolean;
  attachments?: ChatAttachment[];
}

export interface ChatDoneEvent {
  type: "done";
  messageId?: string;
  attachments?: ChatAttachment[];
}

export interface ChatModeChangedEvent {
  type: "mode-changed";
  mode: string;
}

export interface ChatErrorEvent {
  type: "error";
  error: string;
}

export interface ChatDaemonStatusEvent {
  type: "daemon-status";
  connected: boolean;
}

export interface ChatToolActivityEvent {
  type: "tool-activity";
  status: string;
  name: string;
}

export interface ChatSuggestionsEvent {
  type: "suggestions";
  suggestions: ChatSuggestion[];
}

export interface ChatUserMessageEvent {
  type: "user-message";
  messageId: string;
  text: string;
  senderId: string;
  senderName: string;
  attachments?: ChatAttachment[];
}

export interface ChatA2aEvent {
  type: "a2a-resolved" | "a2a-depth-limit";
}

export interface ChatAgentThinkingEvent {
  type: "agent-thinking";
  id: string;
  text: string;
  ts: number;
}

export interface ChatAgentToolEvent extends ToolCallDetails {
  type: "agent-tool";
  toolCallId: string;
  name: string;
  status: string;
  ts: number;
}

export interface ChatActivityResetEvent {
  type: "activity-reset";
  messageId: string;
}

export interface ChatBrowserTakeoverEvent {
  type: "browser-takeover";
  sessionId: string;
  agentId: string;
  instructions: string;
  status: string;
  url?: string;
  agentName?: string;
}

export type ChatServerEvent =
  | ChatSessionEvent
  | ChatStatusEvent
  | ChatMessageEvent
  | ChatDoneEvent
  | ChatModeChangedEvent
  | ChatErrorEvent
  | ChatDaemonStatusEvent
  | ChatToolActivityEvent
  | ChatSuggestionsEvent
  | ChatUserMessageEvent
  | ChatA2aEvent
  | ChatAgentThinkingEvent
  | ChatAgentToolEvent
  | ChatActivityResetEvent
  | ChatBrowserTakeoverEvent;

export type ChatServerFrame = ChatServerEvent | ChatRpcResponse;

type Fields = Record<string, unknown>;
type Check = (value: unknown) => boolean;

const isString: Check = (v) => typeof v === "string";
const isBoolean: Check = (v) => typeof v === "boolean";
const isNumber: Check = (v) => typeof v === "number" && Number.isFinite(v);
const isList: Check = (v) => Array.isArray(v);
const isObject: Check = (v) => typeof v === "object" && v !== null && !Array.isArray(v);

/** Required and optional fields per frame type; optional fields of the wrong type are dropped. */
const SHAPES: Record<ChatServerFrame["type"], { required?: Fields; optional?: Fields }> = {
  res: { required: { id: isString, ok: isBoolean }, optional: { error: isString } },
  session: { required: { sessionId: isString } },
  status: { required: { state: isString } },
  message: {
    required: { text: isString },
    optional: { messageId: isString, final: isBoolean, replace: isBoolean, attachments: isList },
  },
  done: { optional: { messageId: isString, attachments: isList } },
  "mode-changed": { required: { mode: isString } },
  error: { required: { error: isString } },
  "daemon-status": { required: { connected: isBoolean } },
  "tool-activity": { required: { status: isString, name: isString } },
  suggestions: { required: { suggestions: isList } },
  "user-message": {
    required: { messageId: isString, text: isString, senderId: isString, senderName: isString },
    optional: { attachments: isList },
  },
  "a2a-resolved": {},
  "a2a-depth-limit": {},
  "agent-thinking": { required: { id: isString, text: isString, ts: isNumber } },
  "agent-tool": {
    required: { toolCallId: isString, name: isString, status: isString, ts: isNumber },
    optional: {
      summary: isString,
      argsText: isString,
      progressText: isString,
      resultText: isString,
      isError: isBoolean,
      durationMs: isNumber,
      truncated: isObject,
    },
  },
  "activity-reset": { required: { messageId: isString } },
  "browser-takeover": {
    required: { sessionId: isString, agentId: isString, instructions: isString, status: isString },
    optional: { url: isString, agentName: isString },
  },
};

/** List fields whose items are checked one by one: bad items go, the rest stay. */
const LIST_ITEMS: Record<string, (list: unknown) => unknown[]> = {
  attachments: validAttachments,
  suggestions: validSuggestions,
};

/**
 * Turns the data of one socket message into a frame, or null when it is not
 * a JSON object of a known type with the fields that type needs. Binary data
 * never parses: it is stringified first, as the browser hands it over.
 */
export function parseServerFrame(data: unknown): ChatServerFrame | null {
  let raw: unknown;
  try {
    raw = JSON.parse(typeof data === "string" ? data : String(data));
  } catch {
    return null;
  }
  if (!isObject(raw)) return null;
  const frame = raw as Fields;
  const type = frame.type;
  if (typeof type !== "string" || !Object.prototype.hasOwnProperty.call(SHAPES, type)) return null;
  const shape = SHAPES[type as ChatServerFrame["type"]];
  for (const [field, check] of Object.entries(shape.required ?? {})) {
    if (!(check as Check)(frame[field])) return null;
  }
  let result = frame;
  for (const [field, check] of Object.entries(shape.optional ?? {})) {
    if (field in frame && frame[field] !== undefined && !(check as Check)(frame[field])) {
      if (result === frame) result = { ...frame };
      delete result[field];
    }
  }
  for (const [field, clean] of Object.entries(LIST_ITEMS)) {
    if (Array.isArray(result[field])) {
      if (result === frame) result = { ...frame };
      result[field] = clean(result[field]);
    }
  }
  return result as unknown as ChatServerFrame;
}
