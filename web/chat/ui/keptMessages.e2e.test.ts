// The agent page in Chromium against the platform stand-in's chat socket: a
// message the service has not confirmed outlives whatever ends its page or
// its conversation, and comes back in its own conversation, where the
// history settles it once.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";

import { advanceClockUntil, entered, openSignedIn, platformControl, usePlatformStandIn, useWebUi } from "../../e2e";
import { bubbles, chatService, marked, send } from "../testing/chatPage";

const AGENT = "agt_atlas7k2m";
const web = useWebUi();
const standIn = usePlatformStandIn();
const { chatConfig, updateChat, storedUserTexts, stalledReads, answerStalledReads } = chatService(platformControl(() => standIn.platform.url));
const storedInFirstTalk = () => storedUserTexts("ses_first");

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


async function openFirstTalk(page: Page, path = `/agents/${AGENT}`): Promise<void> {
  await openSignedIn(page, web.origin, path);
  await firstTalkShown(page);
}

const firstTalkShown = (page: Page) =>
  expect.poll(() => bubbles(page, "assistant").first().textContent(), { timeout: 15_000 }).toBe("Hello from the first talk");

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
  const atlas = page.getByRole("region", { name: "Online agents" }).getByRole("link", { name: /Atlas/ });
  await entered(atlas);
  await atlas.click();
  await firstTalkShown(page);
}

/** The message is in its own conversation once, after those the user wrote there before, on screen and stored, with no mark left. */
async function settledOnce(page: Page, text: string, before: string[] = []): Promise<void> {
  await expect.poll(storedInFirstTalk, { timeout: 15_000 }).toEqual([...before, text]);
  await expect.poll(() => marked(page).count(), { timeout: 15_000 }).toBe(0);
  await expect.poll(() => bubbles(page, "user").allTextContents()).toEqual([...before, text].map((t) => expect.stringContaining(t)));
  expect(await storedInFirstTalk()).toEqual([...before, text]);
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

  it("after a reload while it is sending, in a talk whose history holds a message of the user's stored without the client's id", async () => {
    const { sessions } = await chatConfig();
    const earlier = { id: "g1", role: "user", content: "written long ago", timestamp: Date.now() - 60_000 };
    await updateChat({ sessions: sessions.map((s) => ({ ...s, messages: [earlier, ...s.messages] })) });
    await web.withPage({}, async (page) => {
      await openFirstTalk(page);
      await loseWhileSending(page, "kept");

      // The talk's history is read slowly after the reload: the message is back, waiting, before it comes.
      await updateChat({ stallMethods: ["sessions.get"] });
      await page.reload();
      await page.getByRole("list", { name: "Past sessions" }).getByText("1 message waiting").waitFor();
      await updateChat({ stallMethods: [] });
      await answerStalledReads();
      await settledOnce(page, "kept", ["written long ago"]);
    });
  });

  it.each([
    {
      away: "a sign-out from the account menu and a sign-in again",
      leave: async (page: Page) => {
        await page.getByRole("button", { name: /Ada Lovelace/ }).click();
        await page.getByRole("menuitem", { name: "Sign out" }).click();
        await page.getByLabel("Email address").fill("ada@example.test");
        await page.getByLabel("Password").fill("password");
        await page.getByRole("button", { name: "Continue" }).click();
        await page.getByRole("navigation", { name: "Main" }).waitFor();
      },
    },
    {
      away: "a switch to another organisation and back",
      leave: async (page: Page) => {
        for (const organisation of ["Acme", "Personal"]) {
          await page.getByRole("button", { name: /Switch organisation/ }).click();
          await page.getByRole("menuitemradio", { name: new RegExp(organisation) }).click();
          await page.getByRole("button", { name: `Switch organisation, current: ${organisation}` }).waitFor();
        }
      },
    },
  ])("after $away, with the page as it was", async ({ leave }) => {
    await web.withPage({}, async (page) => {
      await openFirstTalk(page);
      await loseWhileSending(page, "kept");
      await leave(page);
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
