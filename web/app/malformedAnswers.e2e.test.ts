import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { openSignedIn, standInAnswer, usePlatformStandIn, useWebUi } from "../e2e";

const web = useWebUi();
const standIn = usePlatformStandIn();

async function signIn(page: Page, path: string) {
  await openSignedIn(page, web.origin, path);
  await page.getByRole("navigation", { name: "Main" }).waitFor();
}

/** Every GET of `path` answers with the stand-in's own answer as `spoil` left it. */
async function spoil(path: string, change: (data: Record<string, unknown>) => void) {
  const answer = await standInAnswer(standIn.platform, path);
  change(answer.data);
  standIn.platform.faults.add({ fault: "body", method: "GET", path, body: answer, times: 1_000 });
}

const list = (data: Record<string, unknown>, field: string) => data[field] as Record<string, unknown>[];

interface Case {
  name: string;
  page: string;
  path: string;
  change: (data: Record<string, unknown>) => void;
  /** What shows while the answer is wrong: an error in place, or the rest of the records. */
  wrong: (page: Page) => Promise<void>;
  /** What shows once the stand-in answers well again and the page is reloaded. */
  good: (page: Page) => Promise<void>;
}

const cards = (page: Page) => page.getByTestId("agent-card");

/** The agent panel's resource rows, the panel opened if it is not. */
async function resourceRows(page: Page) {
  const toggle = page.getByRole("button", { name: /agent info$/ });
  await toggle.waitFor();
  if ((await toggle.getAttribute("aria-pressed")) !== "true") await toggle.click();
  for (const row of ["Integrations", "Files", "Secrets", "Memory", "Access"]) {
    await page.getByRole("complementary", { name: "Agent info" }).getByText(row, { exact: false }).first().waitFor();
  }
}

/** The platform's own integration among the agent's installs, in the dialog its resource row opens. */
async function zelmInstall(page: Page) {
  await resourceRows(page);
  await page.getByRole("button", { name: "Manage Integrations" }).click();
  const installed = page.getByRole("dialog", { name: "Integrations" }).getByRole("region", { name: "Installed integrations" });
  return installed.getByRole("listitem").filter({ has: page.getByText("Zelm", { exact: true }) });
}

/** A catalogue card of the Integrations dialog. */
const available = (page: Page, name: string) =>
  page.getByRole("region", { name: "Available integrations" }).getByRole("listitem").filter({ has: page.getByText(name, { exact: true }) });

/** Auto-recharge settings with one member the form cannot read: never shown as the defaults, nothing to save. */
function autoRechargeCases(rows: [string, Case["change"]][]): Case[] {
  return rows.map(([name, change]) => ({
    name: `billing, auto-recharge ${name}`,
    page: "/billing",
    path: "/billing/balance/auto-recharge",
    change,
    wrong: async (page) => {
      await page.getByText("The platform sent auto-recharge settings this app cannot read.").first().waitFor();
      expect(await page.getByRole("button", { name: "Save", exact: true }).isDisabled()).toBe(true);
      expect(await page.getByLabel("Top up by $").count()).toBe(0);
    },
    // The stand-in's settings, never the form's defaults.
    good: async (page) => {
      await expect.poll(() => page.getByRole("switch", { name: "Auto-Recharge" }).isChecked()).toBe(true);
      expect(await page.getByLabel("Top up by $").inputValue()).toBe("25");
    },
  }));
}

const cases: Case[] = [
  {
    name: "the agent page, an agent whose name is null",
    page: "/agents/agt_atlas7k2m",
    path: "/agents/agt_atlas7k2m",
    change: (agent) => (agent.name = null),
    wrong: (page) => page.getByText("The platform sent an agent this app cannot read.").first().waitFor(),
    good: (page) => page.getByRole("heading", { name: "Atlas", level: 1 }).waitFor(),
  },
  {
    name: "the agent page, an agent whose name is an object",
    page: "/agents/agt_atlas7k2m",
    path: "/agents/agt_atlas7k2m",
    change: (agent) => (agent.name = { first: "Atlas" }),
    wrong: (page) => page.getByText("The platform sent an agent this app cannot read.").first().waitFor(),
    good: (page) => page.getByRole("heading", { name: "Atlas", level: 1 }).waitFor(),
  },
  {
    name: "the agent page, included integrations sent as null",
    page: "/agents/agt_atlas7k2m",
    path: "/agents/agt_atlas7k2m",
    change: (agent) => (agent.includedIntegrations = null),
    // Read as none included, so the platform's own tools can be removed like any other.
    wrong: async (page) => (await zelmInstall(page)).getByRole("button", { name: /Remove/ }).waitFor(),
    good: async (page) => (await zelmInstall(page)).getByText("🔒 Included").waitFor(),
  },
  {
    name: "the agent list, one agent whose name is an object",
    page: "/agents",
    path: "/agents/list",
    change: (data) => (list(data, "agents")[0].name = { first: "A" }),
    wrong: async (page) => {
      await cards(page).first().waitFor();
      await expect.poll(() => page.locator("[data-agent-id=agt_atlas7k2m]").count()).toBe(0);
    },
    good: (page) => page.locator("[data-agent-id=agt_atlas7k2m]").waitFor(),
  },
  {
    name: "the agent page, a registry entry whose supported agents are an object",
    page: "/agents/agt_atlas7k2m",
    path: "/integrations/registry",
    change: (data) => (list(data, "integrations").find((entry) => entry.id === "github")!.supported_agents = { halvard: true }),
    // The entry is left out of the catalogue; the rest of the agent's integrations show.
    wrong: async (page) => {
      await (await zelmInstall(page)).waitFor();
      await available(page, "Web Search").waitFor();
      expect(await available(page, "GitHub").count()).toBe(0);
    },
    good: async (page) => {
      await (await zelmInstall(page)).waitFor();
      await available(page, "GitHub").waitFor();
    },
  },
  ...autoRechargeCases([
    ["switched on in words", (settings) => (settings.enabled = "yes")],
    ["whose amount is null", (settings) => (settings.amountUsd = null)],
    ["without its threshold", (settings) => delete settings.thresholdUsd],
  ]),
  {
    name: "billing, a balance that is not a number",
    page: "/billing",
    path: "/billing/balance",
    change: (balance) => (balance.balanceUsd = "lots"),
    wrong: (page) => page.getByText("The platform sent a balance this app cannot read.").first().waitFor(),
    // The stand-in's balance.
    good: (page) => page.getByText("$42.16").first().waitFor(),
  },
];

describe("answers with one wrong field", () => {
  it.each(cases)("$name: shown in place or dropped, the window stays, and a reload after a good answer shows it", async (row) => {
    await web.withPage({}, async (page) => {
      await signIn(page, "/");
      await spoil(row.path, row.change);
      await page.goto(web.origin + row.page);
      await row.wrong(page);
      // The rest of the window stays usable.
      await page.getByRole("navigation", { name: "Main" }).waitFor();
      await expect.poll(() => page.getByRole("heading", { name: "Something went wrong" }).count()).toBe(0);

      standIn.platform.faults.clear();
      await page.reload();
      await row.good(page);
    });
  });

  it("a numeric text where a number belongs reads as that number", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page, "/");
      await spoil("/billing/balance", (balance) => (balance.balanceUsd = "12.50"));
      await page.goto(web.origin + "/billing");
      await page.getByText("$12.50").first().waitFor();
    });
  });
});

describe("online agents after a reload", () => {
  it("a reload right after the online agents answered still shows them online, before the platform answers again", async () => {
    await web.withPage({}, async (page) => {
      await signIn(page, "/");
      await page.getByText("Online now · 3").waitFor();
      // The persisted copy holds the online agents once written.
      await page.waitForFunction(() => (localStorage.getItem("zelm.desktop.reactQuery") ?? "").includes('"answer":"agents.online"'));
      standIn.platform.faults.add({ fault: "hang", method: "GET", path: "/agents/online", times: 100 });
      await page.reload();
      await page.getByText("Online now · 3").waitFor();
    });
  });
});

/** An agent name no screen can render: stands for any answer that brings the window down. */
const CRASHING_NAME = "Atlas the Unrenderable";

/** Rendering text that holds `marker` throws, on this load and every reload. */
function crashOnText(marker: string) {
  const guard = (text: unknown) => {
    if (typeof text === "string" && text.includes(marker)) throw new Error(`cannot render ${marker}`);
  };
  const createTextNode = Document.prototype.createTextNode;
  Document.prototype.createTextNode = function (data: string) {
    guard(data);
    return createTextNode.call(this, data);
  };
  // React sets a new text through any of these, an update through the last two.
  for (const [proto, name] of [
    [Node.prototype, "textContent"],
    [Node.prototype, "nodeValue"],
    [CharacterData.prototype, "data"],
  ] as const) {
    const property = Object.getOwnPropertyDescriptor(proto, name)!;
    Object.defineProperty(proto, name, {
      ...property,
      set(value: unknown) {
        guard(value);
        property.set!.call(this, value);
      },
    });
  }
}

// The persisted copy's key and its write throttle, as the app sets them.
const PERSISTED_CACHE_KEY = "zelm.desktop.reactQuery";
const PERSIST_THROTTLE_MS = 1_000;

const storedCopy = (page: Page) => page.evaluate((key) => localStorage.getItem(key), PERSISTED_CACHE_KEY);

describe("a window brought down by an answer", () => {
  it("a crash right after an answer arrived leaves no copy behind, so Reload shows the platform's good answer", async () => {
    await web.withPage({}, async (page) => {
      await page.addInitScript(crashOnText, CRASHING_NAME);
      // The persister's throttle runs on this clock, so the test can let it run out.
      await page.clock.install();
      await signIn(page, "/");
      await expect.poll(() => storedCopy(page)).not.toBeNull();

      // The chat window's title bar stands outside every region guard.
      await spoil("/agents/agt_atlas7k2m", (agent) => (agent.name = CRASHING_NAME));
      await page.goto(web.origin + "/chat/agt_atlas7k2m");
      await page.getByRole("heading", { name: "Something went wrong" }).waitFor();
      // The write the agent's answer queued just before the crash comes due.
      await page.clock.runFor(PERSIST_THROTTLE_MS);
      expect(await storedCopy(page)).toBeNull();

      standIn.platform.faults.clear();
      await page.getByRole("button", { name: "Reload" }).click();
      await page.getByRole("heading", { name: "Chat with Atlas" }).waitFor();
      expect(await page.getByRole("heading", { name: "Something went wrong" }).count()).toBe(0);
    });
  });
});
