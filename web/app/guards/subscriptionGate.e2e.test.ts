import { describe, expect, it } from "vitest";
import { axeFindings, usePlatformStandIn, useWebUi } from "../../e2e";
import { appShown, focusWindow, signIn } from "../../billing/testing/e2eSession";
import type { FaultRequest } from "../../../tools/fake-platform/index.js";

const web = useWebUi();
const standIn = usePlatformStandIn();

const unpaid = { status: "none", tier: null, discount: null };
const required = (page: import("playwright-core").Page) => page.getByRole("heading", { name: "Subscription required" }).waitFor();

describe("subscription gate in a browser", () => {
  it("an unpaid workspace stops at the gate and is let in once the plan shows active on focus", async () => {
    standIn.platform.state.set("subscription", unpaid);
    await web.withPage({}, async (page) => {
      await signIn(page, web.origin);
      await required(page);
      await page.getByText("Select an organisation or start a plan to continue.").waitFor();
      expect(await axeFindings(page)).toEqual([]);

      standIn.platform.state.set("subscription", { status: "trialing", tier: "individual_lite", discount: null });
      await focusWindow(page);
      await appShown(page);
    });
  });

  it("switching to an unpaid organisation stops at the gate; switching back opens the app", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page, web.origin);
      await appShown(page);
      await page.getByRole("button", { name: /Switch organisation/ }).click();
      await page.getByRole("menuitemradio", { name: /Initech/ }).click();
      await required(page);
      await page.getByText("Initech doesn't have an active plan yet.").waitFor();

      await page.getByRole("button", { name: /Switch organisation/ }).click();
      await page.getByRole("menuitemradio", { name: /Acme/ }).click();
      await appShown(page);
    });
  });

  it("switching organisation closes the app, saying it checks, until the new organisation's own check answers", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page, web.origin);
      await appShown(page);
      standIn.platform.faults.add({ fault: "hold", method: "GET", path: "/auth/subscription", times: 1000 });
      await page.getByRole("button", { name: /Switch organisation/ }).click();
      await page.getByRole("menuitemradio", { name: /Initech/ }).click();
      await page.getByRole("status", { name: "Checking your subscription…" }).getByText("Checking your subscription…").waitFor();
      await expect.poll(() => standIn.platform.log.entries.filter((e) => e.path === "/auth/subscription" && e.endTick === null).length).toBeGreaterThan(0);
      expect(await page.getByRole("navigation", { name: "Main" }).count()).toBe(0);

      standIn.platform.faults.clear();
      standIn.platform.release();
      await required(page);
      await page.getByText("Initech doesn't have an active plan yet.").waitFor();
    });
  });

  it("switching to an organisation whose check fails says the check failed there, not that its plan is the last one's", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page, web.origin);
      await appShown(page);
      standIn.platform.faults.add({ method: "GET", path: "/auth/subscription", status: 503, message: "Platform unavailable", times: 1000 });
      await page.getByRole("button", { name: /Switch organisation/ }).click();
      await page.getByRole("menuitemradio", { name: /Initech/ }).click();
      await required(page);
      expect(await page.getByRole("alert").textContent()).toContain("We couldn't check your subscription: Platform unavailable");

      standIn.platform.faults.clear();
      await page.getByRole("button", { name: "Retry" }).click();
      await page.getByText("Initech doesn't have an active plan yet.").waitFor();
    });
  });

  it.each<{ name: string; fault: FaultRequest; shown: string }>([
    { name: "a failed request", fault: { status: 503, message: "Platform unavailable" }, shown: "Platform unavailable" },
    { name: "an empty answer", fault: { fault: "body", body: { data: {} } }, shown: "The platform sent a subscription this app cannot read." },
    {
      name: "a null status beside a numeric tier",
      fault: { fault: "body", body: { data: { status: null, tier: 5 } } },
      shown: "The platform sent a subscription this app cannot read.",
    },
  ])("$name on every check says the check failed, never that there is no plan, and Retry lets the user in", async ({ fault, shown }) => {
    // Every check fails until the platform recovers, however often the gate asks.
    standIn.platform.faults.add({ ...fault, method: "GET", path: "/auth/subscription", times: 1000 });
    await web.withPage({}, async (page) => {
      await signIn(page, web.origin);
      await required(page);
      const alert = page.getByRole("alert");
      expect(await alert.textContent()).toContain(shown);
      expect(await page.getByText("doesn't have an active plan").count()).toBe(0);
      standIn.platform.faults.clear();
      await page.getByRole("button", { name: "Retry" }).click();
      await appShown(page);
    });
  });

  it("one dropped check is retried before the app is blocked", async () => {
    standIn.platform.faults.add({ path: "/auth/subscription", status: 503 });
    await web.withPage({}, async (page) => {
      await signIn(page, web.origin);
      await appShown(page);
    });
  });
});
