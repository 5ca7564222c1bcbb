import { afterAll, beforeAll, beforeEach, describe, expect, inject, it } from "vitest";
import type { Page } from "playwright-core";
import { REQUEST_TIME_LIMIT_MS } from "../api/client";
import { UNSETTLED_WATCH_MS } from "../api/features/unsettledWrites";
import { advanceClockUntil, artifactPath, axeFindings, entered, openSignedIn, useWebUi } from "../e2e";
import { startFakePlatform, type FakePlatform } from "../../tools/fake-platform/index.js";

const web = useWebUi();
let platform: FakePlatform;
beforeAll(async () => {
  platform = await startFakePlatform({ port: inject("platformPort") });
});
afterAll(() => platform?.close());
beforeEach(() => {
  platform.state.reset();
  platform.log.clear();
  platform.faults.clear();
});

async function signIn(page: Page, path: string) {
  await openSignedIn(page, web.origin, path);
  await page.getByRole("navigation", { name: "Main" }).waitFor();
}

const cardNames = (page: Page) => page.getByTestId("agent-card").evaluateAll((cards) => cards.map((c) => c.getAttribute("data-agent-id")));
const button = (page: Page, name: string) => page.getByRole("button", { name, exact: true });
const requests = (method: string, prefix: string) =>
  platform.log.entries.filter((e) => e.method === method && e.path.startsWith(prefix));

const screenshot = (page: Page, name: string) => page.screenshot({ path: artifactPath(`agents-${name}.png`), fullPage: true });

async function expectAccessible(page: Page) {
  expect(await axeFindings(page)).toEqual([]);
}

/** From the name step to the review, with the hosting step's choices and no template. */
async function walkToReview(page: Page, name: string, hosting?: { managed: boolean; size?: string }) {
  await page.getByLabel("Agent name").fill(name);
  await button(page, "Continue").click();
  if (hosting) {
    await page.getByRole("button", { name: hosting.managed ? /^Managed by Zelm/ : /^Self-Hosted/ }).click();
    if (hosting.size) await page.getByRole("button", { name: new RegExp(`^${hosting.size}`) }).click();
  }
  await button(page, "Continue").click();
  await page.getByRole("heading", { name: "Choose a default model" }).waitFor();
  await button(page, "Continue").click();
  await page.getByRole("heading", { name: "Choose a template" }).waitFor();
  await button(page, "Skip").click();
  await page.getByRole("heading", { name: "Review & Create" }).waitFor();
}

describe("agent overview pages in a browser", () => {
  it("home shows six of seven agents, the online ones first, and a link to all of them", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page, "/");
      await page.getByTestId("agent-card").first().waitFor();
      await expect.poll(() => cardNames(page)).toEqual([
        "agt_atlas7k2m",
        "agt_juniper3q",
        "agt_vega4tt",
        "agt_ledger9x",
        "agt_quill5pr",
        "agt_harbor2w",
      ]);
      await entered(page.getByText("Online now · 3"));
      await page.getByText("$42.16").first().waitFor();
      await expectAccessible(page);
      await screenshot(page, "home");
      await page.getByRole("link", { name: "See all →" }).click();
      await page.getByRole("heading", { name: "Agents", level: 1 }).waitFor();
    });
  });

  it("the agent list marks managed agents included or overage and filters by name", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page, "/agents");
      const card = (id: string) => page.locator(`[data-agent-id=${id}]`);
      await card("agt_harbor2w").getByText("Overage · $29/mo").waitFor();
      await card("agt_atlas7k2m").getByText("Included").waitFor();
      expect(await card("agt_juniper3q").getByText(/Included|Overage/).count()).toBe(0);
      await card("agt_quill5pr").getByText("gpt-4o", { exact: true }).waitFor();
      await expectAccessible(page);
      await screenshot(page, "list");
      await page.getByLabel("Search agents").fill(" LED ");
      await expect.poll(() => cardNames(page)).toEqual(["agt_ledger9x"]);
      await page.getByLabel("Search agents").fill("zz");
      await page.getByText('No agents matching "zz"').waitFor();
    });
  });
});

describe("agent creation wizard in a browser", () => {
  it("?size=large starts on managed hosting with the large size", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page, "/agents/new?size=large");
      await page.getByLabel("Agent name").fill("Big");
      await expectAccessible(page);
      await button(page, "Continue").click();
      const managed = page.getByRole("button", { name: /^Managed by Zelm/ });
      await managed.waitFor();
      expect(await managed.getAttribute("aria-pressed")).toBe("true");
      expect(await page.getByRole("button", { name: /^Large/ }).getAttribute("aria-pressed")).toBe("true");
      await page.getByRole("button", { name: /^Large/ }).getByText("$119/mo", { exact: true }).waitFor();
      // Vega already takes the plan's large allocation of none.
      await page.getByRole("button", { name: /^Large/ }).getByText("Overage — $119/mo").waitFor();
      await expectAccessible(page);
      await screenshot(page, "wizard-hosting");
    });
  });

  it("a self-hosted agent is created once, with its template, and its key is shown once", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page, "/agents/new");
      await page.getByLabel("Agent name").fill("  Scout  ");
      await button(page, "Continue").click();
      await button(page, "Continue").click();
      await button(page, "Continue").click();
      await page.locator("[data-template-key=code-reviewer]").click();
      await button(page, "Use this template").click();
      await button(page, "Continue").click();
      await page.getByRole("heading", { name: "Review & Create" }).waitFor();
      await page.getByText("Template: Code Reviewer").waitFor();
      await expectAccessible(page);
      platform.log.clear();
      // Two presses before the page can react.
      await button(page, "Create Agent").evaluate((b: HTMLButtonElement) => {
        b.click();
        b.click();
      });
      await page.getByRole("heading", { name: "Scout is ready!" }).waitFor();
      await page.getByText("Connect your agent using the API key below.").waitFor();
      const key = await page.getByTestId("generated-key").textContent();
      expect(key).toMatch(/^zlm_/);
      await screenshot(page, "wizard-success");
      expect(requests("POST", "/agents/create")).toHaveLength(1);
      const agentId = (platform.state.get("agents") as { agentId: string; name: string }[]).find((a) => a.name === "Scout")!.agentId;
      expect(requests("PATCH", `/agents/${agentId}`).map((e) => e.body)).toEqual([
        { llmConfigured: true, templateKey: "code-reviewer", setupComplete: true },
      ]);
      expect(requests("POST", "/auth/tokens").map((e) => e.body)).toEqual([
        { label: "Scout", type: "agent", agentId, scopes: ["gateway:connect"] },
      ]);
      await button(page, "Go to Agent").click();
      await page.waitForFunction((p) => location.pathname === p, `/agents/${agentId}`);
    });
  });

  it("when the key cannot be made the success screen says so and asks for no key", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page, "/agents/new");
      await walkToReview(page, "Keyless");
      platform.faults.add({ fault: "status", status: 500, method: "POST", path: "/auth/tokens", times: 5 });
      platform.log.clear();
      await button(page, "Create Agent").click();
      await page.getByRole("heading", { name: "Keyless is ready!" }).waitFor();
      await page.getByText("The agent's API key could not be created.").waitFor();
      expect(await page.getByText("Connect your agent using the API key below.").count()).toBe(0);
      expect(await page.getByTestId("generated-key").count()).toBe(0);
      expect(requests("POST", "/agents/create")).toHaveLength(1);
      expect(requests("PATCH", "/agents/agt_")).toHaveLength(1);
    });
  });

  it("a managed agent beyond the allocation can be created only once a card is on file", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      platform.state.set("paymentMethods", []);
      await signIn(page, "/agents/new");
      await walkToReview(page, "Extra", { managed: true, size: "Small" });
      await page.getByText("Payment method required").waitFor();
      await page.getByText("$17.40").waitFor();
      expect(await button(page, "Create Agent").isDisabled()).toBe(true);
      await expectAccessible(page);
      await screenshot(page, "wizard-card-required");

      await button(page, "Go to Billing").click();
      await expect
        .poll(() => page.evaluate(() => window.__ZELM_FAKE_HOST__!.calls.filter((c) => c.cmd === "plugin:opener|open_url").map((c) => c.args)))
        .toEqual([expect.objectContaining({ url: expect.stringMatching(/\/dashboard\/billing$/) })]);

      platform.state.set("paymentMethods", [{ paymentMethodId: "pm_new", brand: "mastercard", last4: "4444" }]);
      await page.evaluate(() => window.dispatchEvent(new Event("focus")));
      await page.getByText("Mastercard ending in 4444").waitFor();
      expect(await button(page, "Create Agent").isDisabled()).toBe(false);
      await button(page, "Create Agent").click();
      await page.getByText("Your agent runtime is being installed. This usually takes about 5 minutes.").waitFor();
      expect(requests("POST", "/agents/create").map((e) => e.body)).toEqual([
        expect.objectContaining({ name: "Extra", hostingType: "managed", instanceSpec: { type: "small" } }),
      ]);
    });
  });

  it.each([
    ["names an agent there was before", { data: { agentId: "agt_juniper3q" } }],
    ["names no agent", { data: {} }],
    ["names a null agent", { data: { agentId: null } }],
  ])("a create answer that %s is a failed creation: nothing is written and no key is made", async (_, body) => {
    await web.withPage({}, async (page) => {
      await signIn(page, "/agents/new");
      await walkToReview(page, "Mirror");
      platform.faults.add({ fault: "body", status: 201, body, method: "POST", path: "/agents/create", exact: true });
      platform.log.clear();
      await button(page, "Create Agent").click();
      await page.getByRole("alert").filter({ hasText: "The platform's answer did not name a new agent." }).waitFor();
      expect(await page.getByRole("heading", { name: "Review & Create" }).count()).toBe(1);
      expect(requests("PATCH", "/agents/")).toEqual([]);
      expect(requests("POST", "/auth/tokens")).toEqual([]);
    });
  });

  /** Presses Create Agent with the create held, and moves the clock past the REST limit until the review says so. */
  async function creationTimesOut(page: Page, name: string, hosting?: { managed: boolean }) {
    platform.faults.add({ fault: "hold", method: "POST", path: "/agents/create", exact: true });
    await page.clock.install();
    await signIn(page, "/agents/new");
    await walkToReview(page, name, hosting);
    await button(page, "Create Agent").click();
    await checkingShown(page, name);
  }
  async function checkingShown(page: Page, name: string) {
    const notice = page.getByRole("status").filter({ hasText: `The platform did not answer in time. It may still be making the agent named ${name}` });
    await advanceClockUntil(page, async () => (await notice.count()) === 1, { within: REQUEST_TIME_LIMIT_MS });
    expect(await button(page, "Create Agent").isDisabled()).toBe(true);
  }
  /** Waits for the review to offer the self-hosted agent named `name`, saying it was not set up, and opens it. */
  async function openOffered(page: Page, name: string) {
    const offer = page.getByRole("status").filter({
      hasText: `An agent named ${name} now exists. It may be the one you created. If it is, the settings chosen here were not saved to it and no API key was made for it.`,
    });
    await advanceClockUntil(page, async () => (await offer.count()) === 1, { within: UNSETTLED_WATCH_MS });
    await expectAccessible(page);
    await button(page, "Open agent").click();
  }
  const agentsNamed = (name: string) => (platform.state.get("agents") as { agentId: string; name: string }[]).filter((a) => a.name === name);

  it.each<[string, (page: Page) => Promise<unknown>]>([
    [
      "opened after leaving through the sidebar",
      async (page) => {
        await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Agents", exact: true }).click();
        await button(page, "New agent").click();
      },
    ],
    ["opened after the page is loaded again", (page) => page.reload()],
  ])("a creation that timed out is still checked by the wizard %s, which offers the agent once listed and writes nothing to it", async (_, away) => {
    await web.withPage({}, async (page) => {
      await creationTimesOut(page, "Latecomer");
      expect(await button(page, "Back").isDisabled()).toBe(true);
      await away(page);
      await walkToReview(page, "Latecomer");
      await checkingShown(page, "Latecomer");

      expect(platform.release()).toBe(1);
      await openOffered(page, "Latecomer");
      const [made] = agentsNamed("Latecomer");
      await page.waitForFunction((path) => location.pathname === path, `/agents/${made.agentId}`);
      expect(agentsNamed("Latecomer")).toHaveLength(1);
      expect(requests("POST", "/agents/create")).toHaveLength(1);
      expect(requests("PATCH", "/agents/")).toEqual([]);
      expect(requests("POST", "/auth/tokens")).toEqual([]);
    });
  });

  it("an agent of the sent name that someone else makes while a timed-out creation is checked is offered, never written to nor given a key", async () => {
    await web.withPage({}, async (page) => {
      await creationTimesOut(page, "Support bot", { managed: false });
      const agents = platform.state.get("agents") as Record<string, unknown>[];
      agents.push({ ...agents[1], agentId: "agt_theirs", name: "Support bot" });
      await openOffered(page, "Support bot");
      await page.waitForFunction(() => location.pathname === "/agents/agt_theirs");

      // The user's own agent lands afterwards: it is not taken for anything either.
      expect(platform.release()).toBe(1);
      await expect.poll(() => agentsNamed("Support bot").length).toBe(2);
      expect(requests("PATCH", "/agents/")).toEqual([]);
      expect(requests("POST", "/auth/tokens")).toEqual([]);
    });
  });

  it("failed plans and model requests show their errors instead of loading forever", async () => {
    await web.withPage({}, async (page) => {
      platform.faults.add({ fault: "status", status: 503, message: "Plans are down", method: "GET", path: "/billing/plans", times: 5 });
      platform.faults.add({ fault: "status", status: 502, message: "Catalogue is down", method: "GET", path: "/ai/models", times: 5 });
      await signIn(page, "/agents/new?size=small");
      await page.getByLabel("Agent name").fill("Nimbus");
      await button(page, "Continue").click();
      await page.getByText("Couldn't load plans: Plans are down").waitFor();
      await expect.poll(() => page.getByRole("button", { name: /^Small/ }).getByText("—", { exact: true }).count()).toBe(1);
      await button(page, "Continue").click();
      await page.getByText("Couldn't load models: Catalogue is down").waitFor();
      await page.getByRole("button", { name: /^Skip — configure later/ }).waitFor();
    });
  });

  it("a slow template answer overtaken by a newer search never replaces it", async () => {
    await web.withPage({}, async (page) => {
      // Every unfiltered listing answers late (a development build, which
      // mounts effects twice, asks for two).
      platform.faults.add({ fault: "delay", ms: 1500, method: "GET", path: "/templates/browse", times: 2 });
      const answered: string[] = [];
      page.on("response", (r) => {
        if (r.url().includes("/templates/browse") && r.request().method() === "GET") answered.push(r.url());
      });
      const tiles = () => page.locator("[data-template-key]").evaluateAll((ts) => ts.map((t) => t.getAttribute("data-template-key")));
      await signIn(page, "/agents/new");
      await page.getByLabel("Agent name").fill("Reviewer");
      await button(page, "Continue").click();
      await button(page, "Continue").click();
      await button(page, "Continue").click();
      await page.getByLabel("Search templates").fill("pull requests");
      // The user's own template, then the one search hit.
      await expect.poll(tiles).toEqual(["bookkeeper", "code-reviewer"]);
      const unfiltered = (list: string[]) => list.filter((q) => !q.includes("q=")).length;
      // Every unfiltered listing asked for has come back by now.
      const unfilteredAsked = () => unfiltered(requests("GET", "/templates/browse").map((e) => e.query));
      await expect.poll(() => unfilteredAsked() > 0 && unfiltered(answered) === unfilteredAsked(), { timeout: 10_000 }).toBe(true);
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
      expect(await tiles()).toEqual(["bookkeeper", "code-reviewer"]);
    });
  });
});
