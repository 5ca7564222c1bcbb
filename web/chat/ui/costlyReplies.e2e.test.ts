// Replies whose tables, lists, strikethrough and code are costly to format, in
// the popout chat page in Chromium against the platform stand-in's chat socket.
import { beforeEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";

import { openSignedIn, platformControl, usePlatformStandIn, useWebUi } from "../../e2e";
import { REPLIES_OF_BLOCKS_UNDER_THE_BOUND, strikeRuns, tableOf } from "./costlyReplies";

const AGENT = "agt_atlas7k2m";
const web = useWebUi();
const standIn = usePlatformStandIn();
const control = platformControl(() => standIn.platform.url);

// The chat service stops replying by itself: each test plays the service's side.
beforeEach(async () => {
  const config = await control<Record<string, unknown>>("GET", "/__control/state/chat");
  await control("PUT", "/__control/state/chat", { ...config, script: [] });
});

const widths = (el: Element) => ({ scrollWidth: el.scrollWidth, clientWidth: el.clientWidth });

async function openChat(page: Page) {
  await openSignedIn(page, web.origin, `/chat/${AGENT}`);
  const composer = page.getByRole("textbox", { name: "Message" });
  await expect.poll(() => composer.isEnabled(), { timeout: 15_000 }).toBe(true);
  return composer;
}

/** Counts of what the reply's bubble formatted, once no piece of it waits to be formatted. */
const formatted = (bubble: ReturnType<Page["locator"]>) =>
  bubble.evaluate((el) => ({
    waiting: el.querySelectorAll('[data-testid="markdown-waiting"]').length,
    tables: el.querySelectorAll("table").length,
    lists: el.querySelectorAll(":is(ul, ol):not(.chat-list-continued)").length,
    asText: el.querySelectorAll('[data-testid="markdown-as-text"]').length,
  }));

describe("costly replies in the chat", () => {
  it("a wide table scrolls inside its bubble, a 5,000-column table and 5,000 strikethroughs show as text, and the window answers", async () => {
    await web.withPage({ viewport: { width: 700, height: 800 } }, async (page) => {
      const composer = await openChat(page);

      const wide = tableOf(60, 6);
      const huge = tableOf(5_000, 2);
      const strikes = strikeRuns(5_000);
      await control("POST", "/__chat/send", {
        frames: [
          { type: "message", messageId: "r1", text: `Wide:\n\n${wide}\n\nafter the wide one`, final: true },
          { type: "message", messageId: "r2", text: `Huge:\n\n${huge}`, final: true },
          { type: "message", messageId: "r3", text: `Struck:\n\n${strikes}`, final: true },
          { type: "done", messageId: "r3" },
        ],
      });
      const bubbles = page.locator("[data-testid=chat-message][data-role=assistant]");
      await expect.poll(() => bubbles.count()).toBe(3);

      const scroller = bubbles.nth(0).locator(".chat-table-scroll");
      await expect.poll(() => scroller.locator("th").count()).toBe(60);
      const box = await scroller.evaluate(widths);
      expect(box.scrollWidth).toBeGreaterThan(box.clientWidth);
      // Nothing of the table runs past the bubble or the list: it scrolls inside.
      for (const bubble of [bubbles.nth(0), bubbles.nth(1), bubbles.nth(2)]) {
        const text = await bubble.locator(".chat-markdown").evaluate(widths);
        expect(text.scrollWidth).toBe(text.clientWidth);
      }
      const list = await page.getByTestId("message-list").evaluate(widths);
      expect(list.scrollWidth).toBe(list.clientWidth);

      // Scrolled to its end, the table's last column shows inside the bubble.
      await scroller.evaluate((el) => (el.scrollLeft = el.scrollWidth));
      const [last, bubbleBox] = await Promise.all([scroller.locator("th").last().boundingBox(), bubbles.nth(0).boundingBox()]);
      expect(last!.x + last!.width).toBeLessThanOrEqual(bubbleBox!.x + bubbleBox!.width + 1);
      expect(last!.x).toBeGreaterThanOrEqual(bubbleBox!.x);

      const asText = page.getByTestId("markdown-as-text");
      expect(await asText.allTextContents()).toEqual([huge, strikes]);
      expect(await page.getByText("Large block shown as plain text.").count()).toBe(2);
      // The table's text keeps its columns in line; other text keeps the reply's font.
      const fonts = await asText.evaluateAll((els) => els.map((el) => getComputedStyle(el).fontFamily));
      expect(fonts[0]).toMatch(/mono/i);
      expect(fonts[1]).not.toMatch(/mono/i);
      expect(await page.locator("del").count()).toBe(0);

      await composer.fill("still typing");
      expect(await composer.inputValue()).toBe("still typing");
    });
  });
});

describe("replies whose blocks are each within the bounds, but not all of them together", () => {
  it("show every table and list, whether they arrive at once or streamed", async () => {
    await web.withPage({ viewport: { width: 900, height: 800 } }, async (page) => {
      await openChat(page);
      const replies = Object.values(REPLIES_OF_BLOCKS_UNDER_THE_BOUND);
      await control("POST", "/__chat/send", {
        frames: [
          ...replies.map(({ text }, i) => ({ type: "message", messageId: `r${i}`, text, final: true })),
          { type: "done", messageId: `r${replies.length - 1}` },
        ],
      });
      const bubbles = page.locator("[data-testid=chat-message][data-role=assistant]");
      await expect.poll(() => bubbles.count()).toBe(replies.length);
      for (const [i, { tables, lists }] of replies.entries()) {
        await expect.poll(() => formatted(bubbles.nth(i))).toEqual({ waiting: 0, tables, lists, asText: 0 });
      }

      // The same reply streamed ends the same, however far the stream had got when each block settled.
      const { text, tables, lists } = REPLIES_OF_BLOCKS_UNDER_THE_BOUND["three 200-cell tables and two paragraphs"];
      const parts = Array.from({ length: Math.ceil(text.length / 500) }, (_, i) => text.slice(i * 500, (i + 1) * 500));
      await control("POST", "/__chat/send", {
        frames: [...parts.map((part) => ({ type: "message", messageId: "streamed", text: part })), { type: "done", messageId: "streamed" }],
      });
      await expect.poll(() => bubbles.count()).toBe(replies.length + 1);
      await expect.poll(() => formatted(bubbles.last())).toEqual({ waiting: 0, tables, lists, asText: 0 });
    });
  });
});

describe("a code block whose highlighting arrives", () => {
  it("keeps its size and its colours", async () => {
    await web.withPage({ viewport: { width: 900, height: 800 } }, async (page) => {
      await openChat(page);
      const code = "```ts\nexport function add(a: number, b: number): number {\n  return a + b;\n}\n```";
      // While the reply streams, its code shows plain.
      await control("POST", "/__chat/send", { frames: [{ type: "message", messageId: "r1", text: `Here:\n\n${code}` }] });
      const body = page.getByTestId("code-block").locator(":scope > :last-child");
      await body.waitFor();
      const look = () =>
        body.evaluate((el) => {
          const { width, height } = el.getBoundingClientRect();
          const style = getComputedStyle(el);
          return { width, height, background: style.backgroundColor, color: style.color };
        });
      const plain = await look();
      expect(await body.locator(".token").count()).toBe(0);

      await control("POST", "/__chat/send", { frames: [{ type: "message", messageId: "r1", text: "\n\nThat is all." }, { type: "done", messageId: "r1" }] });
      await expect.poll(() => body.locator(".token").count()).toBeGreaterThan(3);
      const highlighted = await look();
      // The same box, up to the layout's fractions of a pixel.
      expect(highlighted.width).toBeCloseTo(plain.width, 0);
      expect(highlighted.height).toBeCloseTo(plain.height, 0);
      expect([highlighted.background, highlighted.color]).toEqual([plain.background, plain.color]);
    });
  });
});
