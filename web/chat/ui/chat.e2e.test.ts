// The popout chat page in Chromium against the platform stand-in's chat socket.
import { afterAll, beforeAll, beforeEach, describe, expect, inject, it } from "vitest";
import type { Page } from "playwright-core";

import { buffer } from "node:stream/consumers";

import { artifactPath, axeViolations, framesDrawn, platformControl, scrollSettled, useWebUi } from "../../e2e";
import { startFakePlatform, type FakePlatform } from "../../../tools/fake-platform/index.js";
import type { ChatMessage } from "../types";
import { bubbles, composer, send } from "../testing/chatPage";
import { chatMarkdown } from "./exportChatMarkdown";

const AGENT = "agt_atlas7k2m";
const web = useWebUi();
let platform: FakePlatform;

beforeAll(async () => {
  platform = await startFakePlatform({ port: inject("platformPort"), quiet: true });
});
afterAll(async () => {
  await platform?.close();
});

const control = platformControl(() => platform.url);

/** The chat service stops replying by itself: each test plays the service's side. */
async function scriptedService() {
  const config = await control<Record<string, unknown>>("GET", "/__control/state/chat");
  await control("PUT", "/__control/state/chat", { ...config, script: [] });
}

const serviceSends = (...frames: object[]) => control("POST", "/__chat/send", { frames });
const received = () => control<{ frame: Record<string, unknown> | null }[]>("GET", "/__chat/received");
const sentMessages = async () => (await received()).map((r) => r.frame).filter((f) => f?.type === "message");

beforeEach(async () => {
  await control("POST", "/__control/reset");
  await scriptedService();
});

const SIGNED_IN = JSON.stringify({
  // Ada's personal workspace, where the seed's Atlas lives.
  sessions: [{ id: "sess_1", userId: "user_ada", status: "active", activeOrgId: null }],
  activeSessionId: "sess_1",
});

async function openChat(page: Page): Promise<void> {
  await page.addInitScript((state) => {
    if (!localStorage.getItem("zelm-auth-standin")) localStorage.setItem("zelm-auth-standin", state);
  }, SIGNED_IN);
  await page.goto(`${web.origin}/chat/${AGENT}`);
  await composer(page).waitFor();
  await expect.poll(() => composer(page).isEnabled(), { timeout: 15_000 }).toBe(true);
}


describe("popout chat page", () => {
  it("sends, shows thinking, streams the reply with a caret that goes away when done", async () => {
    await web.withPage({}, async (page) => {
      await openChat(page);
      await composer(page).fill("hello");
      await composer(page).press("Enter");
      await expect.poll(() => bubbles(page, "user").last().textContent()).toContain("hello");
      await expect.poll(async () => (await sentMessages()).map((f) => f?.text)).toEqual(["hello"]);

      await serviceSends({ type: "status", state: "thinking" });
      const thinking = page.getByRole("status", { name: "Agent is thinking" });
      await thinking.waitFor();

      await serviceSends({ type: "message", messageId: "r1", text: "Hello " }, { type: "message", messageId: "r1", text: "there" });
      await expect.poll(() => bubbles(page, "assistant").last().textContent()).toBe("Hello there");
      await expect.poll(() => page.getByTestId("streaming-caret").count()).toBe(1);
      expect(await thinking.count()).toBe(0);

      await serviceSends({ type: "message", messageId: "r1", text: "Hello there!", final: true }, { type: "done", messageId: "r1" }, { type: "status", state: "idle" });
      await expect.poll(() => page.getByTestId("streaming-caret").count()).toBe(0);
      expect(await bubbles(page, "assistant").last().textContent()).toBe("Hello there!");
    });
  });

  it("no message's copy button covers a bubble of the user's in the narrowest popout", async () => {
    await web.withPage({ viewport: { width: 360, height: 620 } }, async (page) => {
      await openChat(page);
      for (const text of ["Hi", "First line\nsecond line that runs on past the width of the window\nthird line"]) {
        await composer(page).fill(text);
        await composer(page).press("Enter");
      }
      await expect.poll(() => bubbles(page, "user").count()).toBe(2);
      await serviceSends({ type: "message", messageId: "r1", text: "Noted.", final: true }, { type: "done", messageId: "r1" });
      await expect.poll(() => bubbles(page, "assistant").count()).toBe(1);
      await page.screenshot({ path: artifactPath("popout-copy-buttons.png") });

      const boxes = await page.getByTestId("chat-message").evaluateAll((rows) =>
        rows.map((row) => ({
          role: row.getAttribute("data-role"),
          bubble: row.firstElementChild!.getBoundingClientRect().toJSON() as DOMRect,
          copy: row.querySelector("button[aria-label='Copy message']")!.getBoundingClientRect().toJSON() as DOMRect,
        })),
      );
      const list = await page.getByTestId("message-list").evaluate((el) => el.getBoundingClientRect().toJSON() as DOMRect);
      const overlap = (a: DOMRect, b: DOMRect) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      const userBubbles = boxes.filter(({ role }) => role === "user").map(({ bubble }) => bubble);
      for (const [i, { copy }] of boxes.entries()) {
        expect(copy.left, `copy button of message ${i}`).toBeGreaterThanOrEqual(list.left);
        expect(userBubbles.filter((bubble) => overlap(copy, bubble)), `copy button of message ${i}`).toEqual([]);
      }
    });
  });

  it("renders a GFM table and highlighted code; a suggestion chip sends its text", async () => {
    await web.withPage({}, async (page) => {
      await openChat(page);
      const reply = "| Plan | Price |\n|---|---|\n| Pro | $20 |\n\n```ts\nconst total: number = 20;\n```";
      await serviceSends(
        { type: "message", messageId: "r1", text: reply, final: true },
        { type: "done", messageId: "r1" },
        { type: "suggestions", suggestions: [{ label: "Tell me more", action: { type: "reply", text: "Tell me more about Pro" } }] },
      );
      await page.getByRole("table").waitFor();
      await expect.poll(() => page.getByRole("cell", { name: "$20" }).count()).toBe(1);
      const code = page.getByTestId("code-block");
      await expect.poll(() => code.locator("span.token").count()).toBeGreaterThan(2);
      await expect.poll(() => code.getByText("ts", { exact: true }).count()).toBe(1);

      await page.getByRole("button", { name: "Tell me more" }).click();
      await expect.poll(async () => (await sentMessages()).map((f) => f?.text)).toEqual(["Tell me more about Pro"]);
      await expect.poll(() => bubbles(page, "user").last().textContent()).toContain("Tell me more about Pro");
    });
  });

  it("a dropped socket shows the banner and disables the composer until the conversation comes back", async () => {
    await web.withPage({}, async (page) => {
      await openChat(page);
      await composer(page).fill("remember me");
      await composer(page).press("Enter");
      await serviceSends({ type: "message", messageId: "r1", text: "Noted.", final: true }, { type: "done", messageId: "r1" });
      await expect.poll(() => bubbles(page, "assistant").count()).toBe(1);
      const sessionBefore = (await control<{ sessionId: string }[]>("GET", "/__chat/connections"))[0].sessionId;

      await control("POST", "/__chat/drop");
      const banner = page.getByTestId("reconnect-banner");
      await banner.waitFor();
      expect(await banner.textContent()).toContain("Reconnecting to the chat service…");
      expect(await composer(page).isDisabled()).toBe(true);

      await banner.waitFor({ state: "detached", timeout: 15_000 });
      await expect.poll(() => composer(page).isEnabled()).toBe(true);
      expect(await bubbles(page, "user").first().textContent()).toContain("remember me");
      expect(await bubbles(page, "assistant").first().textContent()).toBe("Noted.");
      const open = (await control<{ open: boolean; sessionId: string; query: string }[]>("GET", "/__chat/connections")).filter((c) => c.open);
      expect(open).toHaveLength(1);
      expect(open[0].query).toContain(`sessionId=${sessionBefore}`);
    });
  });

  it("uploads two attachments and sends one message frame that carries both", async () => {
    await web.withPage({}, async (page) => {
      await openChat(page);
      await page.getByTestId("composer-file-input").setInputFiles([
        { name: "notes.txt", mimeType: "text/plain", buffer: Buffer.from("some notes") },
        { name: "chart.png", mimeType: "image/png", buffer: Buffer.from([137, 80, 78, 71]) },
      ]);
      await composer(page).fill("two files");
      await composer(page).press("Enter");
      await expect.poll(async () => (await sentMessages()).length).toBe(1);
      const [frame] = await sentMessages();
      const attachments = frame?.attachments as { filename: string; type: string; size: number; url: string; id: string }[];
      expect(attachments.map((a) => [a.filename, a.type, a.size])).toEqual([
        ["notes.txt", "file", 10],
        ["chart.png", "image", 4],
      ]);
      expect(attachments.every((a) => a.id && a.url.startsWith(platform.url))).toBe(true);
      expect((await control<string[]>("GET", "/__control/objects")).length).toBe(2);
      expect(await page.getByRole("list", { name: "Attached files" }).count()).toBe(0);
    });
  });

  it("a hostile reply runs no script and leaves the app's origin unchanged", async () => {
    await web.withPage({}, async (page) => {
      const dialogs: string[] = [];
      page.on("dialog", (d) => {
        dialogs.push(d.message());
        void d.dismiss();
      });
      await openChat(page);
      const reply = [
        '<img src=x onerror="window.__pwned = 1; alert(1)">',
        "",
        "[run me](javascript:window.__pwned=2) and [leave](//evil.example) and <a href=\"javascript:alert(3)\">raw</a>",
      ].join("\n");
      await serviceSends({ type: "message", messageId: "r1", text: reply, final: true }, { type: "done", messageId: "r1" });
      await page.getByText("run me").waitFor();
      await page.getByText("run me").click();
      await page.getByText("leave").click();
      // Whatever the clicks set going has run by the time two more frames are drawn.
      await framesDrawn(page);

      expect(await page.evaluate(() => (window as { __pwned?: number }).__pwned)).toBeUndefined();
      expect(dialogs).toEqual([]);
      expect(await page.locator("[data-testid=chat-message] img").count()).toBe(0);
      expect(new URL(page.url()).origin).toBe(web.origin);
      expect(new URL(page.url()).pathname).toBe(`/chat/${AGENT}`);
      expect(page.context().pages()).toHaveLength(1);
    });
  });
});

/** Puts a past session of the agent into the service, as if it had been held before. */
async function seedPastSession(sessionId: string, messages: unknown[]) {
  const config = await control<{ sessions?: unknown[] } & Record<string, unknown>>("GET", "/__control/state/chat");
  await control("PUT", "/__control/state/chat", {
    ...config,
    sessions: [...(config.sessions ?? []), { sessionId, agentId: AGENT, title: "Earlier", messages }],
  });
}

const IMAGE = { id: "f1", type: "image", mimeType: "image/png", url: "https://files.example/chart.png", filename: "chart.png", size: 4 };
const banner = (page: Page) => page.getByTestId("reconnect-banner");
const headerStatus = (page: Page) => page.getByTestId("connection-status");

describe("a conversation that survives bad input", () => {
  it("records with broken list items render the rest of the conversation, live and after a reopen", async () => {
    const now = Date.now();
    await seedPastSession("ses_past", [
      { id: "p1", role: "user", content: "Send me the chart", timestamp: now - 5_000, attachments: [null] },
      { id: "p2", role: "assistant", content: "Here it is", timestamp: now - 4_000, attachments: [null, 7, IMAGE] },
      { id: "p3", role: "assistant", content: { broken: true }, timestamp: now - 3_000 },
    ]);
    await web.withPage({}, async (page) => {
      const errors: string[] = [];
      page.on("pageerror", (e) => errors.push(e.message));
      await openChat(page);
      await expect.poll(() => bubbles(page, "assistant").first().textContent()).toBe("Here it is");
      expect(await bubbles(page, "user").first().textContent()).toContain("Send me the chart");

      await serviceSends(
        { type: "message", messageId: "r1", text: "A second chart", final: true, attachments: [null, IMAGE] },
        { type: "user-message", messageId: "u9", text: "From a colleague", senderId: "s", senderName: "Sam", attachments: [null] },
        { type: "suggestions", suggestions: [null, { label: { text: "x" }, action: { type: "reply", text: "x" } }, { label: "Thanks", action: { type: "reply", text: "Thanks" } }] },
      );
      await page.getByRole("button", { name: "Thanks" }).waitFor();
      expect(await bubbles(page, "assistant").last().textContent()).toBe("A second chart");
      expect(await bubbles(page, "user").last().textContent()).toContain("From a colleague");
      expect(await page.getByText("Something went wrong").count()).toBe(0);

      await page.reload();
      await expect.poll(() => bubbles(page, "assistant").first().textContent(), { timeout: 15_000 }).toBe("Here it is");
      expect(await page.getByText("Something went wrong").count()).toBe(0);
      expect(errors).toEqual([]);
    });
  });

  it("a quote nested 3,000 deep shows as text and leaves the page responsive", async () => {
    await web.withPage({}, async (page) => {
      await openChat(page);
      const deep = ">".repeat(3000) + " bottom";
      await serviceSends({ type: "message", messageId: "r1", text: `Look:\n\n${deep}`, final: true }, { type: "done", messageId: "r1" });
      await page.getByTestId("markdown-as-text").waitFor();
      expect(await page.getByTestId("markdown-as-text").textContent()).toBe(deep);
      await composer(page).fill("still typing");
      expect(await composer(page).inputValue()).toBe("still typing");
    });
  });

  it("replies of list markers repeated on one line show as text, and the rest of the conversation as usual", async () => {
    await web.withPage({}, async (page) => {
      await openChat(page);
      const dashes = "- ".repeat(3000) + "x";
      const stars = "* ".repeat(10_000);
      await serviceSends(
        { type: "message", messageId: "r1", text: "Before **them**", final: true },
        { type: "message", messageId: "r2", text: dashes, final: true },
        { type: "message", messageId: "r3", text: stars, final: true },
        { type: "message", messageId: "r4", text: "After **them**", final: true },
        { type: "done", messageId: "r4" },
      );
      await expect.poll(() => bubbles(page, "assistant").count()).toBe(4);
      const texts = await page.getByTestId("markdown-as-text").allTextContents();
      expect(texts.map((t) => t.trim())).toEqual([dashes, stars.trim()]);
      expect(await page.locator("strong").allTextContents()).toEqual(["them", "them"]);
      await composer(page).fill("still typing");
      expect(await composer(page).inputValue()).toBe("still typing");
    });
  });

  it("long unbroken words wrap inside their bubbles instead of running past them", async () => {
    await web.withPage({ viewport: { width: 700, height: 800 } }, async (page) => {
      await openChat(page);
      const url = `https://example.com/${"segment-".repeat(30)}end`;
      const word = "x".repeat(5_000);
      await composer(page).fill(word);
      await composer(page).press("Enter");
      await serviceSends(
        { type: "message", messageId: "r1", text: `See ${url} and ${"QUJD".repeat(2_000)}`, final: true },
        { type: "done", messageId: "r1" },
      );
      await expect.poll(() => bubbles(page, "assistant").count()).toBe(1);
      for (const bubble of [bubbles(page, "user").last(), bubbles(page, "assistant").last()]) {
        const box = bubble.locator(".chat-markdown");
        await expect.poll(() => box.evaluate((el) => el.getBoundingClientRect().height)).toBeGreaterThan(40);
        const { scrollWidth, clientWidth } = await box.evaluate((el) => ({ scrollWidth: el.scrollWidth, clientWidth: el.clientWidth }));
        expect(scrollWidth).toBe(clientWidth);
        const list = await page.getByTestId("message-list").evaluate((el) => ({ scrollWidth: el.scrollWidth, clientWidth: el.clientWidth }));
        expect(list.scrollWidth).toBe(list.clientWidth);
      }
    });
  });

  it("a long conversation renders only rows near the view, and scrolling, search and jump to bottom still reach every message", async () => {
    const now = Date.now();
    const count = 3_000;
    await seedPastSession(
      "ses_long",
      Array.from({ length: count }, (_, i) => ({ id: `l${i}`, role: i % 2 === 0 ? "user" : "assistant", content: `Line ${i} of the long talk`, timestamp: now - (count - i) * 60_000 })),
    );
    await web.withPage({}, async (page) => {
      await openChat(page);
      const message = (i: number) => page.locator("[data-testid=chat-message]", { hasText: new RegExp(`^Line ${i} of`) });
      await expect.poll(() => message(count - 1).isVisible(), { timeout: 15_000 }).toBe(true);
      expect(await page.getByTestId("chat-message").count()).toBeLessThan(400);

      // Up to the start, a screen at a time as a reader would go.
      const list = page.getByTestId("message-list");
      await expect
        .poll(async () => {
          await list.evaluate((el) => el.scrollBy(0, -el.clientHeight * 3));
          return message(0).isVisible();
        }, { timeout: 60_000 })
        .toBe(true);
      expect(await page.getByTestId("chat-message").count()).toBeLessThan(400);
      // Held where the reader is: the first message stays in view as the groups around it settle.
      await scrollSettled(list);
      expect(await message(0).isVisible()).toBe(true);

      await serviceSends({ type: "message", messageId: "r_new", text: "Line 3000 of the long talk", final: true }, { type: "done", messageId: "r_new" });
      await page.getByRole("button", { name: "Scroll to 1 new messages" }).click();
      await expect.poll(() => message(count).isVisible()).toBe(true);

      await page.keyboard.press("Control+f");
      await page.getByRole("searchbox", { name: "Search messages" }).or(page.getByRole("textbox", { name: "Search messages" })).fill("Line 7 of");
      await expect.poll(() => message(7).isVisible()).toBe(true);
      expect(await page.getByTestId("chat-message").count()).toBe(1);
    });
  });
});

describe("the export", () => {
  it("downloads a long conversation, written over several tasks, as the bytes of its whole text", async () => {
    const now = Date.now();
    const paragraph = "Déjà vu: the step is read, checked 👋 and stored before anything else happens. ".repeat(8);
    const messages: ChatMessage[] = Array.from({ length: 2_400 }, (_, i) => ({
      id: `x${i}`,
      role: i % 2 === 0 ? "user" : "assistant",
      content: `Message ${i}. ${paragraph}`,
      timestamp: now - (2_400 - i) * 60_000,
    }));
    await seedPastSession("ses_export", messages);
    await web.withPage({}, async (page) => {
      await openChat(page);
      await page.locator("[data-testid=chat-message]", { hasText: "Message 2399." }).waitFor();
      const agentName = (await page.getByRole("heading", { level: 2 }).first().textContent()) ?? "";
      const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "Export conversation as markdown" }).click()]);
      expect(download.suggestedFilename()).toMatch(new RegExp(`^chat-${agentName.toLowerCase().replace(/\s+/g, "-")}-\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d\\.md$`));
      const file = await buffer(await download.createReadStream());
      expect(file.equals(Buffer.from(chatMarkdown(messages, agentName), "utf8"))).toBe(true);
    });
  });
});

describe("the message search", () => {
  it("closed with Escape or its close button, gives the focus back to where it was opened from", async () => {
    await web.withPage({}, async (page) => {
      await openChat(page);
      const search = page.getByRole("searchbox", { name: "Search messages" });
      for (const close of [() => search.press("Escape"), () => page.getByRole("button", { name: "Close search" }).click()]) {
        await composer(page).focus();
        await page.keyboard.press("Control+f");
        await expect.poll(() => search.evaluate((el) => el === document.activeElement)).toBe(true);
        await close();
        await search.waitFor({ state: "detached" });
        await expect.poll(() => composer(page).evaluate((el) => el === document.activeElement)).toBe(true);
      }
    });
  });
});

describe("a conversation that is kept", () => {
  it("reload after a reply shows the conversation again", async () => {
    await web.withPage({}, async (page) => {
      await openChat(page);
      await composer(page).fill("What is on today?");
      await composer(page).press("Enter");
      await expect.poll(async () => (await sentMessages()).length).toBe(1);
      await control("POST", "/__chat/stream", { text: "Two meetings and a review.", parts: 3 });
      await expect.poll(() => bubbles(page, "assistant").last().textContent()).toBe("Two meetings and a review.");

      await page.reload();
      await expect.poll(() => bubbles(page, "assistant").count(), { timeout: 15_000 }).toBe(1);
      expect(await bubbles(page, "assistant").first().textContent()).toBe("Two meetings and a review.");
      expect(await bubbles(page, "user").first().textContent()).toContain("What is on today?");
    });
  });

  it("a draft typed before a forced reconnect in an empty conversation survives it and is sent once", async () => {
    await web.withPage({}, async (page) => {
      await openChat(page);
      await composer(page).fill("a careful draft\nwith two lines");
      await control("POST", "/__chat/drop");
      await expect.poll(() => composer(page).isDisabled()).toBe(true);
      expect(await composer(page).inputValue()).toBe("a careful draft\nwith two lines");

      await expect.poll(() => composer(page).isEnabled(), { timeout: 15_000 }).toBe(true);
      expect(await composer(page).inputValue()).toBe("a careful draft\nwith two lines");
      await composer(page).press("Enter");
      await expect.poll(async () => (await sentMessages()).map((f) => f?.text)).toEqual(["a careful draft\nwith two lines"]);
      // The user's own line break stays a line break in his bubble.
      await expect.poll(() => bubbles(page, "user").last().locator("br").count()).toBe(1);
    });
  });

  it("messages typed while the connection keeps dropping each reach the service once", async () => {
    const config = await control<Record<string, unknown>>("GET", "/__control/state/chat");
    // The first message arrives before its connection drops; the second is
    // lost with its connection, and again when it goes once more after the reconnect.
    await control("PUT", "/__control/state/chat", { ...config, dropOnMessage: ["keep", "lose", "lose"] });
    const typed = ["arrived before the drop", "lost with the drop"];
    const kept = async () => {
      const chat = await control<{ sessions: { agentId: string; messages: { role: string; content: string }[] }[] }>("GET", "/__control/state/chat");
      return chat.sessions.filter((s) => s.agentId === AGENT).flatMap((s) => s.messages.filter((m) => m.role === "user").map((m) => m.content));
    };
    await web.withPage({}, async (page) => {
      await openChat(page);
      for (const text of typed) await send(page, text);
      await expect.poll(kept, { timeout: 30_000 }).toEqual(typed);
      await expect.poll(() => page.locator("[data-testid=chat-message][data-delivery]").count(), { timeout: 15_000 }).toBe(0);
      // Settled: nothing is left to go again.
      expect(await kept()).toEqual(typed);
      expect(await bubbles(page, "user").count()).toBe(typed.length);
    });
  });

  it("a deep link to another agent opens that agent's conversation in the same window", async () => {
    await seedPastSession("ses_juniper", [{ id: "j1", role: "assistant", content: "Juniper here", timestamp: Date.now() }]);
    const config = await control<{ sessions: { agentId: string }[] } & Record<string, unknown>>("GET", "/__control/state/chat");
    config.sessions.at(-1)!.agentId = "agt_juniper3q";
    await control("PUT", "/__control/state/chat", config);
    await web.withPage({}, async (page) => {
      await openChat(page);
      await page.evaluate(() => {
        history.pushState(null, "", "/chat/agt_juniper3q");
        dispatchEvent(new PopStateEvent("popstate"));
      });
      await expect.poll(() => bubbles(page, "assistant").first().textContent(), { timeout: 15_000 }).toBe("Juniper here");
    });
  });
});

describe("the connection state told truthfully", () => {
  it("a 4001 close shows the failure in the banner, the header and the body, each with Reconnect", async () => {
    await web.withPage({}, async (page) => {
      await openChat(page);
      await control("POST", "/__chat/close", { code: 4001, reason: "" });
      const body = page.getByTestId("connection-failed");
      await body.waitFor();
      expect(await body.textContent()).toContain("Authentication failed");
      expect(await banner(page).textContent()).toContain("Disconnected — Authentication failed");
      expect(await headerStatus(page).textContent()).toContain("Authentication failed");
      for (const place of [banner(page), headerStatus(page), body]) {
        await expect.poll(() => place.getByRole("button", { name: "Reconnect" }).count()).toBe(1);
      }
      expect(await axeViolations(page)).toEqual([]);

      await body.getByRole("button", { name: "Reconnect" }).click();
      await expect.poll(() => composer(page).isEnabled(), { timeout: 15_000 }).toBe(true);
      expect(await banner(page).count()).toBe(0);
    });
  });

  it("an unknown agent id shows that the agent was not found", async () => {
    await web.withPage({}, async (page) => {
      await page.addInitScript((state) => localStorage.setItem("zelm-auth-standin", state), SIGNED_IN);
      await page.goto(`${web.origin}/chat/agt_nobody`);
      await page.getByRole("heading", { name: "Agent not found" }).waitFor();
      expect(await page.getByText("Online").count()).toBe(0);
      expect(await page.getByRole("textbox", { name: "Message" }).count()).toBe(0);
      expect(await axeViolations(page)).toEqual([]);
    });
  });

  it("a drop in the middle of a reply leaves no Thinking and no Stop", async () => {
    await web.withPage({}, async (page) => {
      await openChat(page);
      await serviceSends({ type: "status", state: "thinking" }, { type: "message", messageId: "r1", text: "Half a" });
      await page.getByRole("button", { name: "Stop generating" }).waitFor();
      await control("POST", "/__chat/drop");
      await page.getByRole("button", { name: "Stop generating" }).waitFor({ state: "detached" });
      expect(await page.getByRole("status", { name: "Agent is thinking" }).count()).toBe(0);
      expect(await page.getByTestId("streaming-caret").count()).toBe(0);
    });
  });

  it("an announced reply carries its opening text, not its first fragment", async () => {
    await web.withPage({}, async (page) => {
      await openChat(page);
      // The window loses the focus: the conversation no longer counts as read.
      await page.evaluate(() => dispatchEvent(new Event("blur")));
      await serviceSends({ type: "status", state: "thinking" }, { type: "message", messageId: "r1", text: "Backgro" });
      await serviceSends({ type: "message", messageId: "r1", text: "und jobs are done." });
      await serviceSends({ type: "message", messageId: "r1", text: "Background jobs are done.", final: true }, { type: "done", messageId: "r1" });
      const toast = page.getByRole("status").filter({ hasText: "Background jobs are done." });
      await toast.waitFor();
      expect(await page.getByRole("status").filter({ hasText: /Backgro$/ }).count()).toBe(0);
    });
  });
});
