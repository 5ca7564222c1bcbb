// Checks of the records that arrive inside frames and loaded sessions. The
// service's lists are taken item by item: a bad item is dropped and the rest
// kept, so one malformed attachment or suggestion never reaches a renderer
// that would fail on it (and, stored in the session, fail again on every reopen).

import type {
  ChatAttachment,
  ChatAttachmentType,
  ChatMessage,
  ChatSessionSummary,
  ChatSuggestion,
} from "./types";

type Fields = Record<string, unknown>;

const ATTACHMENT_TYPES: readonly ChatAttachmentType[] = ["image", "video", "audio", "document", "file"];

const isRecord = (value: unknown): value is Fields => typeof value === "object" && value !== null && !Array.isArray(value);
const isFiniteNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

function keepValid<T>(list: unknown, check: (item: unknown) => T | null): T[] {
  if (!Array.isArray(list)) return [];
  const kept: T[] = [];
  for (const item of list) {
    const valid = check(item);
    if (valid !== null) kept.push(valid);
  }
  return kept;
}

/** An attachment needs a URL and a file name; an unknown type is shown as a plain file. */
export function validAttachment(value: unknown): ChatAttachment | null {
  if (!isRecord(value) || typeof value.url !== "string" || typeof value.filename !== "string") return null;
  const id = typeof value.id === "string" || isFiniteNumber(value.id) ? String(value.id) : "";
  const type = ATTACHMENT_TYPES.includes(value.type as ChatAttachmentType) ? (value.type as ChatAttachmentType) : "file";
  return {
    id,
    type,
    mimeType: typeof value.mimeType === "string" ? value.mimeType : "",
    url: value.url,
    filename: value.filename,
    size: isFiniteNumber(value.size) && value.size >= 0 ? value.size : 0,
  };
}

export const validAttachments = (list: unknown): ChatAttachment[] => keepValid(list, validAttachment);

export function validSuggestion(value: unknown): ChatSuggestion | null {
  if (!isRecord(value) || typeof value.label !== "string" || !isRecord(value.action)) return null;
  const { action } = value;
  let valid: ChatSuggestion["action"];
  if (action.type === "reply" && typeof action.text === "string") valid = { type: "reply", text: action.text };
  else if (action.type === "navigate" && typeof action.path === "string") valid = { type: "navigate", path: action.path };
  else return null;
  const suggestion: ChatSuggestion = { label: value.label, action: valid };
  if (typeof value.icon === "string") suggestion.icon = value.icon;
  return suggestion;
}

export const validSuggestions = (list: unknown): ChatSuggestion[] => keepValid(list, validSuggestion);

function timestampOf(value: unknown): number | null {
  if (isFiniteNumber(value)) return value;
  if (typeof value === "string") {
    const parsed = Date.parse(value);
    if (Number.isFinite(parsed)) return parsed;
  }
  return null;
}

/** A message of a loaded session; it has ended, so it never shows as streaming. */
export function validMessage(value: unknown): ChatMessage | null {
  if (!isRecord(value) || typeof value.id !== "string" || typeof value.content !== "string") return null;
  if (value.role !== "user" && value.role !== "assistant") return null;
  const timestamp = timestampOf(value.timestamp);
  if (timestamp === null) return null;
  const message: ChatMessage = { id: value.id, role: value.role, content: value.content, timestamp };
  const attachments = validAttachments(value.attachments);
  if (attachments.length > 0) message.attachments = attachments;
  if (typeof value.senderId === "string") message.senderId = value.senderId;
  if (typeof value.senderName === "string") message.senderName = value.senderName;
  return message;
}

export const validMessages = (list: unknown): ChatMessage[] => keepValid(list, validMessage);

/** Messages checked in one task when a long history is read: a few milliseconds of work. */
export const MESSAGES_PER_TASK = 5_000;

/** Whether a history is long enough to be read over several tasks. */
export const spansTasks = (list: unknown): boolean => Array.isArray(list) && list.length > MESSAGES_PER_TASK;

const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/**
 * What `validMessages` keeps, checked a slice per task after the one that
 * asked: the task that received a session of tens of thousands of messages
 * has already parsed all of them, and would otherwise check and render them too.
 */
export async function validMessagesInTasks(list: unknown): Promise<ChatMessage[]> {
  if (!Array.isArray(list)) return [];
  const kept: ChatMessage[] = [];
  for (let start = 0; start < list.length; start += MESSAGES_PER_TASK) {
    await nextTask();
    for (const message of validMessages(list.slice(start, start + MESSAGES_PER_TASK))) kept.push(message);
  }
  return kept;
}

/**
 * Whether a "sessions.get" answer names another session than the one asked
 * for: its history is not that one's, and showing it as that one would send
 * what the user types there into another conversation than the one on screen.
 */
export const answersForAnotherSession = (answer: unknown, sessionId: string): boolean =>
  isRecord(answer) && typeof answer.sessionId === "string" && answer.sessionId !== sessionId;

export function validSessionSummary(value: unknown): ChatSessionSummary | null {
  if (!isRecord(value) || typeof value.sessionId !== "string" || value.sessionId === "") return null;
  const summary: ChatSessionSummary = { sessionId: value.sessionId };
  if (typeof value.title === "string") summary.title = value.title;
  if (isFiniteNumber(value.messageCount)) summary.messageCount = value.messageCount;
  if (typeof value.preview === "string") summary.preview = value.preview;
  for (const field of ["lastMessageAt", "createdAt"] as const) {
    const v = value[field];
    if (typeof v === "string" || isFiniteNumber(v)) summary[field] = v;
  }
  if (typeof value.type === "string") summary.type = value.type;
  return summary;
}

export const validSessionSummaries = (list: unknown): ChatSessionSummary[] => keepValid(list, validSessionSummary);
