// A conversation saved as a Markdown file.

import type { ChatMessage } from "../types";

export function chatMarkdown(messages: readonly ChatMessage[], agentName: string): string {
  const lines = [`# Chat with ${agentName}`, ""];
  for (const message of messages) {
    const speaker = message.role === "user" ? "User" : "Assistant";
    lines.push(`## ${speaker} (${new Date(message.timestamp).toISOString()})`, "", message.content, "");
  }
  return lines.join("\n");
}

/** "chat-<agent name, lower case, spaces as hyphens>-<UTC date and time>.md". */
export function chatExportFileName(agentName: string, now: Date = new Date()): string {
  const name = agentName.toLowerCase().replace(/\s+/g, "-");
  const stamp = now.toISOString().slice(0, 19).replace(/:/g, "-");
  return `chat-${name}-${stamp}.md`;
}

export function exportChatMarkdown(messages: readonly ChatMessage[], agentName: string): void {
  const blob = new Blob([chatMarkdown(messages, agentName)], { type: "text/markdown" });
  const url = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = url;
  link.download = chatExportFileName(agentName);
  document.body.appendChild(link);
  try {
    link.click();
  } finally {
    link.remove();
    URL.revokeObjectURL(url);
  }
}
