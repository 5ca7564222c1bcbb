import { describe, expect, it } from "vitest";
import { axeFindings, usePlatformStandIn, useWebUi } from "../e2e";
import { appShown, signIn } from "./testing/e2eSession";

const web = useWebUi();
const standIn = usePlatformStandIn();

const entry = (windowKey: string, product: string, costUsd: number) => ({ windowKey, product, displayName: product, costUsd });

describe("usage page in a browser", () => {
  it("asks for the 30 days up to the clock's date and labels the first, middle and last bars", async () => {
    const days = Array.from({ length: 10 }, (_, i) => `2026-03-${String(6 + i).padStart(2, "0")}`);
    standIn.platform.state.set("usageEntries", [
      ...days.map((d, i) => entry(d, "Claude Opus", i === 3 ? 0 : 1 + i)),
      entry("2026-03-10", "GPT-5.4", 0.5),
    ]);
    await web.withPage({}, async (page) => {
      await page.clock.setFixedTime(new Date("2026-03-15T23:30:00Z"));
      await signIn(page, web.origin);
      await appShown(page);
      await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Usage" }).click();
      await page.getByText("Spending over time").waitFor();
      await page.getByTestId("usage-bar").first().waitFor();

      const asked = standIn.platform.log.entries.filter((e) => e.path === "/insights/usage").map((e) => new URLSearchParams(e.query));
      expect(asked.map((q) => [q.get("window"), q.get("groupBy"), q.get("from"), q.get("to")])).toContainEqual(["day", "agent", "2026-02-13", "2026-03-15"]);

      expect(await page.getByTestId("usage-bar-label").allTextContents()).toEqual(["03-06", "", "", "", "", "03-11", "", "", "", "03-15"]);
      expect(await page.getByTestId("usage-bar").nth(3).getAttribute("title")).toBe("03-09: $0.0000");
      expect(await page.getByTestId("usage-bar").nth(3).evaluate((el) => el.getBoundingClientRect().height)).toBe(2);
      // 1 to 10 without the idle day of one product, and 0.5 of the other.
      await page.getByText("$51.5000").first().waitFor();
      await expect.poll(() => page.getByRole("progressbar").count()).toBe(2);
      expect(await axeFindings(page)).toEqual([]);
    });
  });

  it("a failed usage request says so instead of showing no spend", async () => {
    standIn.platform.faults.add({ method: "GET", path: "/insights/usage", status: 500, message: "Insights offline", times: 2 });
    await web.withPage({}, async (page) => {
      await signIn(page, web.origin);
      await appShown(page);
      await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Usage" }).click();
      await page.getByText("Couldn't load usage: Insights offline").waitFor();
      expect(await page.getByText("No usage in the last 30 days").count()).toBe(0);
    });
  });
});
