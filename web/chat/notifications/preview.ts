import type { ChatMessage } from "../types";

export const PREVIEW_MAX_CHARS = 140;
export const NO_PREVIEW = "New message";

/** The opening of the latest assistant reply, as notifications and toasts show it. */
export function lastAssistantPreview(messages: readonly ChatMessage[] | null | undefined): string {
  if (!messages) return NO_PREVIEW;
  for (let i = messages.length - 1; i >= 0; i--) {
    const message = messages[i];
    if (message.role !== "assistant") continue;
    const text = message.content.trim();
    if (text === "") continue;
    return text.length > PREVIEW_MAX_CHARS ? `${text.slice(0, PREVIEW_MAX_CHARS - 1)}…` : text;
  }
  return NO_PREVIEW;
}
