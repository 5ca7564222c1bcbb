import { describe, expect, it } from "vitest";
import { axeFindings, openSignedIn, usePlatformStandIn, useWebUi } from "../../e2e";

const web = useWebUi();
usePlatformStandIn();

// Kept by the in-memory auth service: while it exists, the service cannot be reached.
const UNREACHABLE = "zelm-auth-standin:unreachable";

describe("a start inside the host without the auth service", () => {
  it("says the service cannot be reached, offers Retry and goes on by itself once the machine is back online", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      const errors: string[] = [];
      page.on("pageerror", (e) => errors.push(e.message));
      await openSignedIn(page, web.origin, "/", undefined, { [UNREACHABLE]: "1" });
      await page.getByRole("heading", { name: "Can't reach the sign-in service" }).waitFor();
      expect(await page.getByText("Something went wrong").count()).toBe(0);
      expect(await axeFindings(page)).toEqual([]);

      const retry = page.getByRole("button", { name: "Retry" });
      await retry.click();
      await page.waitForFunction(() => window.__ZELM_FAKE_HOST__!.callsOf("plugin:clerk|initialize").length === 2);
      await page.waitForFunction(() => document.querySelector("button[aria-busy]") === null);
      expect(await page.getByRole("navigation", { name: "Main" }).count()).toBe(0);

      // The network comes back: the browser says so with its online event.
      await page.context().setOffline(true);
      await page.evaluate((key) => localStorage.removeItem(key), UNREACHABLE);
      await page.context().setOffline(false);
      await page.getByRole("navigation", { name: "Main" }).waitFor();
      expect(await page.getByRole("heading", { name: "Can't reach the sign-in service" }).count()).toBe(0);
      expect(errors).toEqual([]);
    });
  });
});
