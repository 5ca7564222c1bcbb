// The agent's chat page in the browser tests, and the stand-in's chat service
// behind it: what the user sees and types, and what the service stored.
import { expect } from "vitest";
import type { Page } from "playwright-core";

import type { PlatformControl } from "../../e2e";

type StoredMessage = { id: string; role: string; content: string; timestamp: number };
type ChatConfig = { sessions: { sessionId: string; agentId: string; title?: string; messages: StoredMessage[] }[] } & Record<string, unknown>;

export function chatService(control: PlatformControl) {
  const chatConfig = () => control<ChatConfig>("GET", "/__control/state/chat");
  return {
    /** Everything the chat service holds now. */
    chatConfig,
    /** Changes some of the chat service's settings, keeping the sessions it holds now. */
    updateChat: async (changes: Record<string, unknown>) => control("PUT", "/__control/state/chat", { ...(await chatConfig()), ...changes }),
    /** The texts of the user's messages the session holds, in order. */
    storedUserTexts: async (sessionId: string) =>
      ((await chatConfig()).sessions.find((s) => s.sessionId === sessionId)?.messages ?? []).filter((m) => m.role === "user").map((m) => m.content),
    /** How many requests the service holds back unanswered. */
    stalledReads: async () => (await control<unknown[]>("GET", "/__chat/stalled")).length,
    /** Answers the history reads held back with each session as the service holds it now. */
    answerStalledReads: async () => {
      const { sessions } = await chatConfig();
      type Held = { connection: number; id: string; params: { sessionId?: string } };
      for (const { connection, id, params } of await control<Held[]>("GET", "/__chat/stalled")) {
        await control("POST", "/__chat/answer", { connection, id, data: sessions.find((s) => s.sessionId === params.sessionId) ?? null });
      }
    },
  };
}

export const composer = (page: Page) => page.getByRole("textbox", { name: "Message" });
export const bubbles = (page: Page, role: "user" | "assistant") => page.locator(`[data-testid=chat-message][data-role=${role}]`);
/** The messages shown as sending, not confirmed or not sent. */
export const marked = (page: Page) => page.locator("[data-testid=chat-message][data-delivery]");

/**
 * Types the text and sends it: done once the composer has taken it. On a busy
 * machine the page may see a drop only as Enter is pressed: an Enter that
 * meets the composer the drop has just disabled is not taken, and the text
 * waits there, as a user would see it, to be sent once the chat is back.
 */
export async function send(page: Page, text: string): Promise<void> {
  await expect.poll(() => composer(page).isEnabled(), { timeout: 15_000 }).toBe(true);
  await composer(page).fill(text);
  await composer(page).press("Enter");
  await expect
    .poll(
      async () => {
        if ((await composer(page).inputValue()) !== text) return true;
        if (await composer(page).isEnabled()) await composer(page).press("Enter");
        return false;
      },
      { timeout: 15_000 },
    )
    .toBe(true);
}
