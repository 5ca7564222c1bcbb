import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { useWebUi } from "../../e2e";

const web = useWebUi();
const theme = (page: Page) => page.evaluate(() => document.documentElement.getAttribute("data-theme"));
// Whatever the app shows first, the provider tree has rendered into the root.
const mounted = (page: Page) => page.waitForFunction(() => (document.getElementById("root")?.childElementCount ?? 0) > 0);

describe("page shell in a browser", () => {
  it.each([
    ["dark", null, "dark"],
    ["light", null, "light"],
    ["light", "dark", "dark"],
    ["dark", "light", "light"],
  ] as const)("system %s with stored %s starts %s before the main module runs", async (system, stored, expected) => {
    await web.withPage({ colorScheme: system }, async (page) => {
      await page.goto(web.origin + "/favicon.svg");
      if (stored) await page.evaluate((v) => localStorage.setItem("zelm-theme", v), stored);
      // With the main module refused, only the inline bootstrap can set the theme.
      await page.route("**/assets/index-*.js", (route) => route.abort());
      await page.goto(web.origin + "/");
      expect(await theme(page)).toBe(expected);
      expect(await page.locator("#root").innerHTML()).toBe("");
    });
  });

  it("mounts on a client-side route, switches theme with Ctrl+Shift+L and keeps it across a reload", async () => {
    await web.withPage({ colorScheme: "light" }, async (page) => {
      const errors: string[] = [];
      page.on("pageerror", (e) => errors.push(e.message));
      await page.goto(web.origin + "/agents/some-agent");
      await mounted(page);
      expect(await theme(page)).toBe("light");

      await page.keyboard.press("Control+Shift+L");
      expect(await theme(page)).toBe("dark");
      expect(await page.evaluate(() => localStorage.getItem("zelm-theme"))).toBe("dark");

      await page.reload();
      expect(await theme(page)).toBe("dark");
      await mounted(page);
      await page.keyboard.press("Control+Shift+L");
      expect(await page.evaluate(() => localStorage.getItem("zelm-theme"))).toBe("light");
      expect(errors).toEqual([]);
    });
  });

  it("in fake-host mode loads auth over the auth-session plugin and routes platform requests through the host", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      const consoleErrors: string[] = [];
      page.on("console", (m) => {
        if (m.type() === "error") consoleErrors.push(m.text());
      });
      await page.goto(web.origin + "/");
      await mounted(page);
      await expect
        .poll(() => page.evaluate(() => window.__ZELM_FAKE_HOST__!.callsOf("plugin:clerk|initialize").length))
        .toBe(1);
      // The spinner gives way to the app once the auth client is loaded.
      await page.waitForFunction(() => !document.querySelector('#root [role="status"]'));
      await expect
        .poll(() => page.evaluate(() => window.__ZELM_FAKE_HOST__!.listenedEvents().sort()))
        .toEqual(expect.arrayContaining(["deep-link", "hotkey-toggle-chat", "tray-click", "window-focus-changed"]));

      // Refused by the host's scope: the caller sees the host's error; the log keeps no query.
      const refused = await page.evaluate(() =>
        fetch("https://api.dev.zelm.ai/v1/ping?token=secret-token").then(
          () => "resolved",
          (e: unknown) => String(e),
        ),
      );
      expect(refused).toContain("url not allowed on the configured scope");
      expect(consoleErrors.some((t) => t.includes("[fetch] host request failed: https://api.dev.zelm.ai/v1/ping"))).toBe(true);
      expect(consoleErrors.join("\n")).not.toContain("secret-token");

      // A loopback URL that names the product domain goes through the host and streams back.
      const body = await page.evaluate((origin) => fetch(`${origin}/index.html?via=x.zelm.ai`).then((r) => r.text()), web.origin);
      expect(body).toContain('<div id="root"></div>');
      const sent = await page.evaluate(() => window.__ZELM_FAKE_HOST__!.callsOf("plugin:http|fetch").length);
      expect(sent).toBe(2);

      // Other URLs keep the page's own fetch.
      await page.evaluate((origin) => fetch(`${origin}/favicon.svg`), web.origin);
      expect(await page.evaluate(() => window.__ZELM_FAKE_HOST__!.callsOf("plugin:http|fetch").length)).toBe(2);
    });
  });
});
