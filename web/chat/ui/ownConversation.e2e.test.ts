// The agent page in Chromium against the platform stand-in's chat socket:
// messages typed into one conversation stay there while the user looks at
// another, and are stored there, once each.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";

import { openSignedIn, platformControl, usePlatformStandIn, useWebUi } from "../../e2e";

const AGENT = "agt_atlas7k2m";
const web = useWebUi();
const standIn = usePlatformStandIn();
const control = platformControl(() => standIn.platform.url);

type StoredMessage = { id: string; role: string; content: string; timestamp: number };
type ChatConfig = { sessions: { sessionId: string; agentId: string; title?: string; messages: StoredMessage[] }[] } & Record<string, unknown>;

const chatConfig = () => control<ChatConfig>("GET", "/__control/state/chat");
/** Changes some of the chat service's settings, keeping the sessions it holds now. */
const updateChat = async (changes: Record<string, unknown>) => control("PUT", "/__control/state/chat", { ...(await chatConfig()), ...changes });
const storedUserTexts = async (sessionId: string) =>
  ((await chatConfig()).sessions.find((s) => s.sessionId === sessionId)?.messages ?? []).filter((m) => m.role === "user").map((m) => m.content);

beforeEach(async () => {
  const now = Date.now();
  // Listed newest first, so the page resumes the first talk.
  await updateChat({
    script: [],
    sessions: [
      {
        sessionId: "ses_other",
        agentId: AGENT,
        title: "Other talk",
        messages: [{ id: "o1", role: "user", content: "about something else", timestamp: now - 60_000 }],
      },
      {
        sessionId: "ses_first",
        agentId: AGENT,
        title: "First talk",
        messages: [{ id: "f1", role: "assistant", content: "Hello from the first talk", timestamp: now - 30_000 }],
      },
    ],
  });
});

const composer = (page: Page) => page.getByRole("textbox", { name: "Message" });
const bubbles = (page: Page, role: "user" | "assistant") => page.locator(`[data-testid=chat-message][data-role=${role}]`);
const sessionRow = (page: Page, title: string) => page.getByRole("list", { name: "Past sessions" }).getByRole("button", { name: new RegExp(title) });

async function send(page: Page, text: string): Promise<void> {
  await expect.poll(() => composer(page).isEnabled(), { timeout: 15_000 }).toBe(true);
  await composer(page).fill(text);
  await composer(page).press("Enter");
}

describe("a message belongs to the conversation it was typed in", () => {
  it("messages on their way when the user opens another conversation and comes back are stored in their own, once each", async () => {
    const typed = ["one", "two", "three", "four"];
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, `/agents/${AGENT}`);
      await expect.poll(() => bubbles(page, "assistant").first().textContent(), { timeout: 15_000 }).toBe("Hello from the first talk");

      // The connection drops as the first message arrives, and the history read after it is slow.
      await updateChat({ dropOnMessage: ["keep"], stallMethods: ["sessions.get"] });
      await send(page, typed[0]);
      await expect.poll(async () => (await control<unknown[]>("GET", "/__chat/stalled")).length, { timeout: 15_000 }).toBe(1);
      await updateChat({ stallMethods: [] });
      for (const text of typed.slice(1)) await send(page, text);
      await expect.poll(() => page.getByText("Sending…").count()).toBe(typed.length);

      await sessionRow(page, "Other talk").click();
      await expect.poll(() => bubbles(page, "user").first().textContent(), { timeout: 15_000 }).toContain("about something else");
      expect(await bubbles(page, "user").allTextContents()).toEqual([expect.stringContaining("about something else")]);

      await sessionRow(page, "First talk").click();
      await expect.poll(() => storedUserTexts("ses_first"), { timeout: 15_000 }).toEqual(typed);
      await expect.poll(() => page.locator("[data-testid=chat-message][data-delivery]").count(), { timeout: 15_000 }).toBe(0);
      const shown = await bubbles(page, "user").allTextContents();
      expect(shown).toHaveLength(typed.length);
      typed.forEach((text, i) => expect(shown[i]).toContain(text));
      expect(await storedUserTexts("ses_other")).toEqual(["about something else"]);
    });
  });
});
