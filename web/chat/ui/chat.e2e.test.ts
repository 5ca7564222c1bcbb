// The popout chat page in Chromium against the platform stand-in's chat socket.
import { afterAll, beforeAll, beforeEach, describe, expect, inject, it } from "vitest";
import type { Page } from "playwright-core";

import { platformControl, useWebUi } from "../../e2e";
import { startFakePlatform, type FakePlatform } from "../../../tools/fake-platform/index.js";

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
  sessions: [{ id: "sess_1", userId: "user_ada", status: "active", activeOrgId: "org_acme" }],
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

const composer = (page: Page) => page.getByRole("textbox", { name: "Message" });
const bubbles = (page: Page, role: "user" | "assistant") => page.locator(`[data-testid=chat-message][data-role=${role}]`);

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
      expect(await page.getByTestId("streaming-caret").count()).toBe(1);
      expect(await thinking.count()).toBe(0);

      await serviceSends({ type: "message", messageId: "r1", text: "Hello there!", final: true }, { type: "done", messageId: "r1" }, { type: "status", state: "idle" });
      await expect.poll(() => page.getByTestId("streaming-caret").count()).toBe(0);
      expect(await bubbles(page, "assistant").last().textContent()).toBe("Hello there!");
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
      expect(await page.getByRole("cell", { name: "$20" }).count()).toBe(1);
      const code = page.getByTestId("code-block");
      expect(await code.locator("span.token").count()).toBeGreaterThan(2);
      expect(await code.getByText("ts", { exact: true }).count()).toBe(1);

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
      await page.waitForTimeout(300);

      expect(await page.evaluate(() => (window as { __pwned?: number }).__pwned)).toBeUndefined();
      expect(dialogs).toEqual([]);
      expect(await page.locator("[data-testid=chat-message] img").count()).toBe(0);
      expect(new URL(page.url()).origin).toBe(web.origin);
      expect(new URL(page.url()).pathname).toBe(`/chat/${AGENT}`);
      expect(page.context().pages()).toHaveLength(1);
    });
  });
});
