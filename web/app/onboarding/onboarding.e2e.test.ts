import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { allowHeldRenders, artifactPath, axeFindings, holdRenders, releaseRenders, usePlatformStandIn, useWebUi } from "../../e2e";

const web = useWebUi();
const standIn = usePlatformStandIn();

const button = (page: Page, name: string) => page.getByRole("button", { name, exact: true });
const posts = (path: string) => standIn.platform.log.entries.filter((e) => e.method === "POST" && e.path === path).map((e) => e.body);
const path = (page: Page) => new URL(page.url()).pathname;

/** Signs the newcomer in; the onboarding gate takes over from there. */
async function signInNewcomer(page: Page) {
  await page.goto(web.origin + "/sign-in");
  await page.getByLabel("Email address").fill("noor@example.test");
  await page.getByLabel("Password").fill("password");
  await button(page, "Continue").click();
  await page.getByRole("heading", { name: "Welcome to Zelm, Noor", level: 1 }).waitFor();
}

async function toReferral(page: Page) {
  await button(page, "Get Started").click();
  await page.getByRole("heading", { name: "Have a referral code?" }).waitFor();
}

/** The onboarding status as the page's query cache last stored it. */
const storedOnboardingStatus = (page: Page) =>
  page.evaluate(() => {
    type Stored = { clientState?: { queries?: { queryKey: unknown[]; state: { data?: { completed?: boolean } } }[] } };
    const stored = JSON.parse(localStorage.getItem("zelm.desktop.reactQuery") ?? "{}") as Stored;
    const query = stored.clientState?.queries?.find((q) => JSON.stringify(q.queryKey) === '["auth","onboardingStatus"]');
    return query ? { completed: query.state.data?.completed } : null;
  });

/** Walks the wizard to a new agent and leaves its success screen by `way`, up to the done step. */
async function createFirstAgent(page: Page, way: "Go to Agent" | "Skip" = "Go to Agent") {
  await signInNewcomer(page);
  await toReferral(page);
  await button(page, "Skip").click();
  await page.getByLabel("Agent name").fill("Scout");
  await button(page, "Continue").click();
  await button(page, "Continue").click();
  await page.getByRole("heading", { name: "Choose a default model" }).waitFor();
  await button(page, "Continue").click();
  await page.getByRole("heading", { name: "Choose a template" }).waitFor();
  await page.getByTestId("create-agent-wizard").getByRole("button", { name: "Skip", exact: true }).click();
  await button(page, "Create Agent").click();
  await page.getByRole("heading", { name: "Scout is ready!" }).waitFor();
  await button(page, way).first().click();
  await page.getByText("Your first agent has been created").waitFor();
  expect(posts("/agents/create")).toHaveLength(1);
}

describe("onboarding of a new user", () => {
  it("the gate lands on /onboarding; skipping both steps sends the skip payload and lands on /", async () => {
    await web.withPage({}, async (page) => {
      await signInNewcomer(page);
      expect(path(page)).toBe("/onboarding");
      await expect.poll(() => page.getByRole("progressbar", { name: "Onboarding step 1 of 4" }).count()).toBe(1);
      expect(await axeFindings(page)).toEqual([]);
      await toReferral(page);
      await button(page, "Skip").click();
      await page.getByRole("heading", { name: "Create your first agent" }).waitFor();
      await button(page, "Skip").first().click();
      await page.getByRole("heading", { name: "You're all set!" }).waitFor();
      await page.getByText("You can create agents and configure integrations from the app.").waitFor();
      await button(page, "Go to App").click();
      await page.getByRole("navigation", { name: "Main" }).waitFor();
      expect(path(page)).toBe("/");
      expect(posts("/auth/onboarding/complete")).toEqual([{ skippedReferral: true, skippedAgent: true }]);
    });
  });

  it("once completed, a later visit to /onboarding in the same session goes straight back to the app", async () => {
    await web.withPage({}, async (page) => {
      await signInNewcomer(page);
      await toReferral(page);
      await button(page, "Skip").click();
      await button(page, "Skip").first().click();
      await button(page, "Go to App").click();
      await page.getByRole("navigation", { name: "Main" }).waitFor();
      // A link inside the running app, not a reload: the cached status is what answers.
      await page.evaluate(() => {
        history.pushState(null, "", "/onboarding");
        dispatchEvent(new PopStateEvent("popstate"));
      });
      await expect.poll(() => path(page)).toBe("/");
      await page.getByRole("navigation", { name: "Main" }).waitFor();
      expect(await page.getByRole("heading", { name: "Welcome to Zelm, Noor" }).count()).toBe(0);
    });
  });

  it("a lower-case code goes out upper-cased and trimmed, and a pending credit is called pending", async () => {
    await web.withPage({}, async (page) => {
      await signInNewcomer(page);
      await toReferral(page);
      const field = page.getByLabel("Referral or promo code");
      await field.pressSequentially("  friend-zelm ");
      expect(await field.inputValue()).toBe("  FRIEND-ZELM ");
      await button(page, "Apply").click();
      await page.getByText("$20.00 credit will be applied when you add a payment card").waitFor();
      expect(posts("/promotions/redeem")).toEqual([{ code: "FRIEND-ZELM" }]);
      expect(await axeFindings(page)).toEqual([]);
      await page.screenshot({ path: artifactPath("onboarding-referral-pending.png"), fullPage: true });
      await button(page, "Continue").click();
      await button(page, "Skip").first().click();
      await page.getByText("$20.00 credit will be added once you add a payment card").waitFor();
      expect(await page.getByText("credit added to your account").count()).toBe(0);
    });
  });

  it("a refused code shows the platform's text and keeps what was typed", async () => {
    await web.withPage({}, async (page) => {
      await signInNewcomer(page);
      await toReferral(page);
      await page.getByLabel("Referral or promo code").fill("NOPE");
      await button(page, "Apply").click();
      await page.getByRole("alert").filter({ hasText: "That code is not valid" }).waitFor();
      expect(await page.getByLabel("Referral or promo code").inputValue()).toBe("NOPE");
    });
  });

  it("a completion answering 500 shows the error, and the retry lands", async () => {
    await web.withPage({}, async (page) => {
      await signInNewcomer(page);
      await toReferral(page);
      await button(page, "Skip").click();
      await button(page, "Skip").first().click();
      standIn.platform.faults.add({ fault: "status", status: 500, message: "Onboarding store offline", method: "POST", path: "/auth/onboarding/complete" });
      await button(page, "Go to App").click();
      await page.getByRole("alert").filter({ hasText: "Onboarding store offline" }).waitFor();
      expect(path(page)).toBe("/onboarding");
      expect(await axeFindings(page)).toEqual([]);
      await page.screenshot({ path: artifactPath("onboarding-complete-failed.png"), fullPage: true });
      await button(page, "Try again").click();
      await page.getByRole("navigation", { name: "Main" }).waitFor();
      expect(path(page)).toBe("/");
      expect(posts("/auth/onboarding/complete")).toHaveLength(2);
    });
  });

  it.each(["Go to Agent", "Skip"] as const)("creating the first agent, then %s on its success screen, ends on that agent's page", async (way) => {
    await web.withPage({}, async (page) => {
      await createFirstAgent(page, way);
      await button(page, "Go to Agent").click();
      await page.waitForURL(/\/agents\/[^/]+$/);
      const agentId = decodeURIComponent(path(page).split("/").pop()!);
      expect(posts("/auth/onboarding/complete")).toEqual([{ skippedReferral: true, skippedAgent: false, firstAgentId: agentId }]);
    });
  });

  it("the status refetched after finishing, answered before the agent's page renders, leaves the landing on the agent", async () => {
    await web.withPage({}, async (page) => {
      await allowHeldRenders(page);
      await createFirstAgent(page);
      await holdRenders(page);
      await button(page, "Go to Agent").click();
      // The refetched status is in the page's cache once the cache's throttled copy in storage holds it.
      await expect.poll(() => storedOnboardingStatus(page)).toEqual({ completed: true });
      await releaseRenders(page);
      await page.getByRole("navigation", { name: "Main" }).waitFor();
      expect(path(page)).toMatch(/^\/agents\/[^/]+$/);
      await page.getByRole("heading", { name: "Scout", level: 1 }).waitFor();
    });
  });
});
