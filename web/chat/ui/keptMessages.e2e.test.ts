// The agent page in Chromium against the platform stand-in's chat socket: a
// message the service has not confirmed outlives whatever ends its page or
// its conversation, and comes back in its own conversation, where the
// history settles it once.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";

import { advanceClockUntil, openSignedIn, platformControl, usePlatformStandIn, useWebUi } from "../../e2e";

const AGENT = "agt_atlas7k2m";
const web = useWebUi();
const standIn = usePlatformStandIn();
const control = platformControl(() => standIn.platform.url);

type StoredMessage = { id: string; role: string; content: string; timestamp: number };
type ChatConfig = { sessions: { sessionId: string; agentId: string; title?: string; messages: StoredMessage[] }[] } & Record<string, unknown>;

const chatConfig = () => control<ChatConfig>("GET", "/__control/state/chat");
const updateChat = async (changes: Record<string, unknown>) => control("PUT", "/__control/state/chat", { ...(await chatConfig()), ...changes });
const storedUserTexts = async () =>
  ((await chatConfig()).sessions.find((s) => s.sessionId === "ses_first")?.messages ?? []).filter((m) => m.role === "user").map((m) => m.content);

beforeEach(async () => {
  // The page resumes the one talk there is.
  await updateChat({
    script: [],
    sessions: [
      {
        sessionId: "ses_first",
        agentId: AGENT,
        title: "First talk",
        messages: [{ id: "f1", role: "assistant", content: "Hello from the first talk", timestamp: Date.now() - 30_000 }],
      },
    ],
  });
});

const composer = (page: Page) => page.getByRole("textbox", { name: "Message" });
const bubbles = (page: Page, role: "user" | "assistant") => page.locator(`[data-testid=chat-message][data-role=${role}]`);
const marked = (page: Page) => page.locator("[data-testid=chat-message][data-delivery]");
const stalledReads = async () => (await control<unknown[]>("GET", "/__chat/stalled")).length;

async function openFirstTalk(page: Page, path = `/agents/${AGENT}`): Promise<void> {
  await openSignedIn(page, web.origin, path);
  await firstTalkShown(page);
}

const firstTalkShown = (page: Page) =>
  expect.poll(() => bubbles(page, "assistant").first().textContent(), { timeout: 15_000 }).toBe("Hello from the first talk");

async function send(page: Page, text: string): Promise<void> {
  await expect.poll(() => composer(page).isEnabled(), { timeout: 15_000 }).toBe(true);
  await composer(page).fill(text);
  await composer(page).press("Enter");
}

/** The message is lost on the way with its connection, and the history read after it hangs: it shows as sending. */
async function loseWhileSending(page: Page, text: string): Promise<void> {
  await updateChat({ dropOnMessage: ["lose"], stallMethods: ["sessions.get"] });
  await send(page, text);
  await expect.poll(stalledReads, { timeout: 15_000 }).toBe(1);
  await updateChat({ stallMethods: [] });
  expect(await page.getByText("Sending…").count()).toBe(1);
}

/** Opens the agent's chat from the Home page, within the page as it is. */
async function openAgentFromHome(page: Page): Promise<void> {
  await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Home" }).click();
  await page.getByRole("link", { name: /Atlas/ }).first().click();
  await firstTalkShown(page);
}

/** The message is in its own conversation once, on screen and stored, with no mark left. */
async function settledOnce(page: Page, text: string): Promise<void> {
  await expect.poll(storedUserTexts, { timeout: 15_000 }).toEqual([text]);
  await expect.poll(() => marked(page).count(), { timeout: 15_000 }).toBe(0);
  await expect.poll(() => bubbles(page, "user").allTextContents()).toEqual([expect.stringContaining(text)]);
  expect(await storedUserTexts()).toEqual([text]);
}

describe("a message not confirmed comes back in its own conversation", () => {
  it("after a reload while it is not confirmed", async () => {
    await web.withPage({}, async (page) => {
      await page.clock.install();
      await openFirstTalk(page);
      await updateChat({ dropOnMessage: ["lose"], failMethods: { "sessions.get": "Unavailable" } });
      await send(page, "kept");
      await advanceClockUntil(page, async () => (await page.getByText("Not confirmed").count()) === 1);
      await updateChat({ failMethods: {} });

      await page.reload();
      await settledOnce(page, "kept");
    });
  });

  it("after a sign-out from the account menu and a sign-in again", async () => {
    await web.withPage({}, async (page) => {
      await openFirstTalk(page);
      await loseWhileSending(page, "kept");

      await page.getByRole("button", { name: /Ada Lovelace/ }).click();
      await page.getByRole("menuitem", { name: "Sign out" }).click();
      await page.getByLabel("Email address").fill("ada@example.test");
      await page.getByLabel("Password").fill("password");
      await page.getByRole("button", { name: "Continue" }).click();
      await page.getByRole("navigation", { name: "Main" }).waitFor();
      await openAgentFromHome(page);
      await settledOnce(page, "kept");
    });
  });

  it("after a switch to another organisation and back", async () => {
    await web.withPage({}, async (page) => {
      await openFirstTalk(page);
      await loseWhileSending(page, "kept");

      await page.getByRole("button", { name: /Switch organisation/ }).click();
      await page.getByRole("menuitemradio", { name: /Acme/ }).click();
      await page.getByRole("button", { name: "Switch organisation, current: Acme" }).waitFor();
      expect(await page.getByText("kept").count()).toBe(0);
      await page.getByRole("button", { name: /Switch organisation/ }).click();
      await page.getByRole("menuitemradio", { name: /Personal/ }).click();
      await page.getByRole("button", { name: "Switch organisation, current: Personal" }).waitFor();
      await openAgentFromHome(page);
      await settledOnce(page, "kept");
    });
  });

  it("after the popout it was typed in is closed, in the main window", async () => {
    await web.withPage({}, async (main) => {
      await openFirstTalk(main);
      const popout = await main.context().newPage();
      await popout.goto(`${web.origin}/chat/${AGENT}`);
      await firstTalkShown(popout);
      await loseWhileSending(popout, "kept");
      expect(await bubbles(main, "user").count()).toBe(0);

      await popout.close();
      await settledOnce(main, "kept");
    });
  });
});
