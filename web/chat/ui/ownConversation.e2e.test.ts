// The agent page in Chromium against the platform stand-in's chat socket:
// messages typed into one conversation stay there while the user looks at
// another, and are stored there, once each; none waits without a word, and
// a conversation that owes messages stays in sight.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";

import { advanceClockUntil, openSignedIn, platformControl, usePlatformStandIn, useWebUi } from "../../e2e";
import { bubbles, chatService, marked, send } from "../testing/chatPage";

const AGENT = "agt_atlas7k2m";
const web = useWebUi();
const standIn = usePlatformStandIn();
const control = platformControl(() => standIn.platform.url);
const { chatConfig, updateChat, storedUserTexts, stalledReads } = chatService(control);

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

/** How many times the pages asked the service for a session's history. */
const historyReads = async () =>
  (await control<{ frame: Record<string, unknown> | null }[]>("GET", "/__chat/received")).filter(({ frame }) => frame?.method === "sessions.get").length;

const sessionRow = (page: Page, title: string) => page.getByRole("list", { name: "Past sessions" }).getByRole("button", { name: new RegExp(title) });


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

describe("the conversation on screen is the one the user chose last", () => {
  const talk = (name: string) => ({
    sessionId: `ses_${name.toLowerCase()}`,
    agentId: AGENT,
    title: `${name} talk`,
    messages: [{ id: `${name}1`, role: "assistant", content: `Hello from ${name}`, timestamp: Date.now() - 120_000 }],
  });
  const sessionsHolding = async (text: string) =>
    (await chatConfig()).sessions.filter((s) => s.messages.some((m) => m.content === text)).map((s) => s.sessionId);

  it.each([
    { then: "another past session", choose: (page: Page) => sessionRow(page, "Beta talk").click(), shows: "Hello from Beta" },
    { then: "a new conversation", choose: (page: Page) => page.getByRole("button", { name: "Start new conversation" }).click(), shows: null },
  ])("a past session whose read is slow, then $then: the late history changes nothing, and the next message goes where the user is", async ({ choose, shows }) => {
    // Listed after the first talk, so the page still resumes that one.
    await updateChat({ sessions: [talk("Alpha"), talk("Beta"), ...(await chatConfig()).sessions] });
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, `/agents/${AGENT}`);
      await expect.poll(() => bubbles(page, "assistant").first().textContent(), { timeout: 15_000 }).toBe("Hello from the first talk");
      await updateChat({ stallMethods: ["sessions.get"] });
      await sessionRow(page, "Alpha talk").click();
      await expect.poll(stalledReads, { timeout: 15_000 }).toBe(1);
      const [alphaRead] = await control<{ id: string }[]>("GET", "/__chat/stalled");

      await choose(page);
      if (shows) {
        await expect.poll(stalledReads, { timeout: 15_000 }).toBe(2);
        await control("POST", "/__chat/answer", { id: (await control<{ id: string }[]>("GET", "/__chat/stalled"))[1].id, data: talk("Beta") });
      }
      await expect.poll(() => bubbles(page, "assistant").allTextContents(), { timeout: 15_000 }).toEqual(shows ? [shows] : []);

      await control("POST", "/__chat/answer", { id: alphaRead.id, data: talk("Alpha") });
      await expect.poll(() => sessionRow(page, "Alpha talk").isEnabled(), { timeout: 15_000 }).toBe(true);
      await send(page, "next");
      await expect.poll(() => sessionsHolding("next"), { timeout: 15_000 }).toHaveLength(1);
      expect(await sessionsHolding("next")).not.toContain("ses_alpha");
      if (shows) expect(await sessionsHolding("next")).toEqual(["ses_beta"]);
      expect(await bubbles(page, "assistant").allTextContents()).toEqual(shows ? [shows] : []);
    });
  });
});

describe("no message waits without end", () => {
  it("a message whose history keeps failing says Not confirmed after the limit while the next one goes; Check again settles it, and a session that cannot be read says so with Try again", async () => {
    await web.withPage({}, async (page) => {
      await page.clock.install();
      await openSignedIn(page, web.origin, `/agents/${AGENT}`);
      await expect.poll(() => bubbles(page, "assistant").first().textContent(), { timeout: 15_000 }).toBe("Hello from the first talk");

      await updateChat({ dropOnMessage: ["keep"], failMethods: { "sessions.get": "Unavailable" } });
      await send(page, "one");
      await send(page, "two");
      await advanceClockUntil(page, async () => (await page.getByText("Not confirmed").count()) === 1);
      await expect.poll(() => storedUserTexts("ses_first")).toEqual(["one", "two"]);
      // The page learns that the service stored the second message after the service has.
      await expect.poll(() => marked(page).count()).toBe(1);

      await page.getByRole("listitem").filter({ hasText: "Other talk" }).getByRole("button").first().click();
      const failure = page.getByRole("alert").filter({ hasText: "Couldn't open this session." });
      await failure.waitFor();
      expect(await bubbles(page, "user").allTextContents()).toEqual([expect.stringContaining("one"), expect.stringContaining("two")]);

      await updateChat({ failMethods: {} });
      await page.getByRole("button", { name: "Check again" }).click();
      await expect.poll(() => marked(page).count()).toBe(0);
      expect(await storedUserTexts("ses_first")).toEqual(["one", "two"]);

      await failure.getByRole("button", { name: "Try again" }).click();
      await expect.poll(() => bubbles(page, "user").allTextContents(), { timeout: 15_000 }).toEqual([expect.stringContaining("about something else")]);
    });
  });
});

describe("a message is sent again only when the history lacks it", () => {
  it("of messages that went out together, the service lost the first and stored the rest: only the first goes again", async () => {
    const expected = ["batch-0", "2", "3", "4", "5", "1"];
    await web.withPage({}, async (page) => {
      await page.clock.install();
      await openSignedIn(page, web.origin, `/agents/${AGENT}`);
      await expect.poll(() => bubbles(page, "assistant").first().textContent(), { timeout: 15_000 }).toBe("Hello from the first talk");
      // The page's clock stands still from here: how long the test takes to
      // type never runs out the page's limit on reading the history.
      await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1_000));

      // The connection drops as the first arrives; the history cannot be read at first, so the rest wait and then go together.
      await updateChat({ dropOnMessage: ["keep"], failMethods: { "sessions.get": "Unavailable" } });
      const readsBefore = await historyReads();
      await send(page, "batch-0");
      await advanceClockUntil(page, async () => (await historyReads()) > readsBefore);
      for (const text of ["1", "2", "3", "4", "5"]) await send(page, text);
      await updateChat({ dropOnMessage: ["lose"], failMethods: {} });
      await advanceClockUntil(page, async () => JSON.stringify(await storedUserTexts("ses_first")) === JSON.stringify(expected));
      await advanceClockUntil(page, async () => (await marked(page).count()) === 0);
      expect(await storedUserTexts("ses_first")).toEqual(expected);
    });
  });
});

describe("a conversation left with waiting messages stays in sight", () => {
  it("a new conversation whose message waits is listed in the rail, marked, as soon as the user opens another", async () => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, `/agents/${AGENT}`);
      await expect.poll(() => bubbles(page, "assistant").first().textContent(), { timeout: 15_000 }).toBe("Hello from the first talk");
      await page.getByRole("button", { name: "Start new conversation" }).click();
      await expect.poll(() => bubbles(page, "assistant").count()).toBe(0);

      // Lost on the way with its connection, and the history read after it is slow: nothing is stored in the new session.
      await updateChat({ dropOnMessage: ["lose"], stallMethods: ["sessions.get"] });
      await send(page, "still waiting");
      await expect.poll(stalledReads, { timeout: 15_000 }).toBe(1);
      await updateChat({ stallMethods: [] });
      const connections = async () => (await control<unknown[]>("GET", "/__chat/connections")).length;
      const before = await connections();

      await sessionRow(page, "Other talk").click();
      await expect.poll(() => bubbles(page, "user").first().textContent(), { timeout: 15_000 }).toContain("about something else");
      const waiting = page.getByRole("list", { name: "Past sessions" }).getByRole("listitem").first();
      await expect.poll(() => waiting.textContent()).toContain("still waiting");
      expect(await waiting.textContent()).toContain("1 message waiting");
      // Listed as the user left it, not after a reconnect.
      expect(await connections()).toBe(before);
    });
  });
});
