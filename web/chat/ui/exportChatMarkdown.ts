// A conversation saved as a Markdown file.

import type { ChatMessage } from "../types";

const heading = (agentName: string) => `# Chat with ${agentName}\n`;

/** A message's part of the file: its speaker and time, then its content, each after an empty line. */
function section(message: ChatMessage): string {
  const speaker = message.role === "user" ? "User" : "Assistant";
  return `\n## ${speaker} (${new Date(message.timestamp).toISOString()})\n\n${message.content}\n`;
}

export function chatMarkdown(messages: readonly ChatMessage[], agentName: string): string {
  return heading(agentName) + messages.map(section).join("");
}

/** "chat-<agent name, lower case, spaces as hyphens>-<UTC date and time>.md". */
export function chatExportFileName(agentName: string, now: Date = new Date()): string {
  const name = agentName.toLowerCase().replace(/\s+/g, "-");
  const stamp = now.toISOString().slice(0, 19).replace(/:/g, "-");
  return `chat-${name}-${stamp}.md`;
}

/** Characters of the file written and encoded in one task: a few milliseconds of work. */
export const EXPORTED_PER_TASK = 1_000_000;

const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/**
 * The bytes of `chatMarkdown` in UTF-8, written a slice of messages per task
 * after the one that asked: a conversation of tens of thousands of messages
 * would otherwise hold the window while its whole text is written, joined
 * and encoded at once. A slice ends at a message's end, where the text is a
 * line feed, so the slices encode to the bytes the whole text would.
 */
export async function chatMarkdownBytes(messages: readonly ChatMessage[], agentName: string): Promise<Uint8Array<ArrayBuffer>[]> {
  const encoder = new TextEncoder();
  const parts: Uint8Array<ArrayBuffer>[] = [];
  let slice = [heading(agentName)];
  let size = slice[0].length;
  await nextTask();
  for (const message of messages) {
    if (size >= EXPORTED_PER_TASK) {
      parts.push(encoder.encode(slice.join("")));
      slice = [];
      size = 0;
      await nextTask();
    }
    const text = section(message);
    slice.push(text);
    size += text.length;
  }
  parts.push(encoder.encode(slice.join("")));
  return parts;
}

/** Downloads the conversation as a Markdown file, written over several tasks when it is long. */
export async function exportChatMarkdown(messages: readonly ChatMessage[], agentName: string): Promise<void> {
  const name = chatExportFileName(agentName);
  const blob = new Blob(await chatMarkdownBytes(messages, agentName), { type: "text/markdown" });
  const url = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  try {
    link.click();
  } finally {
    link.remove();
    URL.revokeObjectURL(url);
  }
}
