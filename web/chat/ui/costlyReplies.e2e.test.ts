// Replies whose tables and strikethrough are costly to format, in the popout
// chat page in Chromium against the platform stand-in's chat socket.
import { beforeEach, describe, expect, it } from "vitest";

import { openSignedIn, platformControl, usePlatformStandIn, useWebUi } from "../../e2e";
import { strikeRuns, tableOf } from "./costlyReplies";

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

describe("costly replies in the chat", () => {
  it("a wide table scrolls inside its bubble, a 5,000-column table and 5,000 strikethroughs show as text, and the window answers", async () => {
    await web.withPage({ viewport: { width: 700, height: 800 } }, async (page) => {
      await openSignedIn(page, web.origin, `/chat/${AGENT}`);
      const composer = page.getByRole("textbox", { name: "Message" });
      await expect.poll(() => composer.isEnabled(), { timeout: 15_000 }).toBe(true);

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

      const asText = await page.getByTestId("markdown-as-text").allTextContents();
      expect(asText).toEqual([huge, strikes]);
      expect(await page.locator("del").count()).toBe(0);

      await composer.fill("still typing");
      expect(await composer.inputValue()).toBe("still typing");
    });
  });
});
