import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { artifactPath, axeFindings, DOUBLE_PRESS_GAPS_MS, pressTwice, usePlatformStandIn, useWebUi } from "../../e2e";
import { agentStatusLabel } from "../../ui/AgentStatusBadge";
import { openSignedIn } from "../../workspace/testing/browser";

const web = useWebUi();
const standIn = usePlatformStandIn();

type AgentRecord = { agentId: string; status: string; hostingType?: string; instanceSpec?: { type: string } | null; createdAt?: string };
const agents = () => standIn.platform.state.get("agents") as AgentRecord[];
const patchAgent = (agentId: string, changes: Partial<AgentRecord>) => Object.assign(agents().find((a) => a.agentId === agentId)!, changes);
const requests = (method: string, path: string) => standIn.platform.log.entries.filter((e) => e.method === method && e.path === path);
const button = (page: Page, name: string) => page.getByRole("button", { name, exact: true });
const hostCalls = (page: Page, cmd: string) => page.evaluate((c) => window.__ZELM_FAKE_HOST__!.callsOf(c), cmd);

/** Opens an agent's page with the info panel shown. */
async function openAgent(page: Page, agentId: string, storage: Record<string, string> = {}) {
  await openSignedIn(page, web.origin, `/agents/${agentId}`, undefined, { "zelm-desktop:agent-info-panel": "true", ...storage });
  await page.getByRole("heading", { name: "Agent Info" }).waitFor();
}

const LIFECYCLE = ["Start", "Stop", "Restart"];
const visibleLifecycle = async (page: Page) => {
  const shown: string[] = [];
  for (const name of LIFECYCLE) if (await button(page, name).count()) shown.push(name);
  return shown;
};

describe("agent page", () => {
  it("shows the life-cycle actions the status allows and runs them without asking", async () => {
    await web.withPage({}, async (page) => {
      const cases: [string, string[]][] = [
        ["running", ["Stop", "Restart"]],
        ["failing", ["Stop", "Restart"]],
        ["stopped", ["Start"]],
        ["failed", ["Start"]],
        ["billing_suspended", ["Start"]],
        ["starting", []],
        ["provisioning", []],
      ];
      await openAgent(page, "agt_atlas7k2m");
      for (const [status, expected] of cases) {
        patchAgent("agt_atlas7k2m", { status });
        await page.reload();
        // The persisted cache shows the last status first; the refetched one follows.
        await page.locator("aside").getByText(agentStatusLabel(status).label, { exact: true }).waitFor();
        expect([status, await visibleLifecycle(page)]).toEqual([status, expected]);
      }
      patchAgent("agt_atlas7k2m", { status: "running" });
      await page.reload();
      standIn.platform.log.clear();
      await button(page, "Stop").click();
      await button(page, "Start").waitFor();
      expect(requests("POST", "/agents/agt_atlas7k2m/stop")).toHaveLength(1);

      standIn.platform.faults.add({ fault: "status", status: 500, message: "Instance is busy", method: "POST", path: "/agents/agt_atlas7k2m/start", times: 1 });
      await button(page, "Start").click();
      await page.getByText("Start failed: Instance is busy").waitFor();
      expect(await button(page, "Start").isDisabled()).toBe(false);
    });
  }, 300_000);

  it("a suspended agent with a declined card asks for a new card and reads the agent again on return", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      patchAgent("agt_atlas7k2m", { status: "billing_suspended", statusReason: "Card_Declined" } as Partial<AgentRecord>);
      await openAgent(page, "agt_atlas7k2m");
      await page.getByText("Payment declined").waitFor();
      await button(page, "Update card").click();
      patchAgent("agt_atlas7k2m", { status: "running", statusReason: null } as Partial<AgentRecord>);
      await page.evaluate(() => window.dispatchEvent(new Event("focus")));
      await button(page, "Stop").waitFor();
      expect(await page.getByText("Payment declined").count()).toBe(0);
      // The opener is loaded on first use, so its call may land after the re-read.
      await expect.poll(() => hostCalls(page, "plugin:opener|open_url")).toEqual([expect.objectContaining({ url: expect.stringMatching(/\/billing$/) })]);
    });
  });

  it("a self-hosted agent has no console, hosting actions or billing, even with console stored", async () => {
    await web.withPage({}, async (page) => {
      await openAgent(page, "agt_juniper3q", { "zelm-desktop:agent-view:agt_juniper3q": "console" });
      await button(page, "Dashboard").waitFor();
      expect(await visibleLifecycle(page)).toEqual([]);
      for (const name of ["Chat", "Console", "Open Console"]) expect(await button(page, name).count()).toBe(0);
      for (const text of ["Subscription", "Payment declined", "Suspended due to billing"]) expect(await page.getByText(text).count()).toBe(0);
      await page.getByRole("heading", { name: "Juniper", level: 1 }).waitFor();
      expect(await page.getByText("Console is available").count()).toBe(0);
      expect(await axeFindings(page)).toEqual([]);
      await page.screenshot({ path: artifactPath("agent-page-self-hosted.png"), fullPage: true });
    });
  });

  it("three small agents with two included read included twice and overage once", async () => {
    await web.withPage({}, async (page) => {
      patchAgent("agt_ledger9x", { instanceSpec: { type: "small" }, createdAt: new Date(Date.now() - 1000).toISOString() });
      standIn.platform.state.set("entitlement", {
        includedManagedAgents: { small: 2, medium: 0, large: 0 },
        overageUsd: { small: 29, medium: 59, large: 119 },
        hasActivePlatformSub: true,
      });
      const read: string[] = [];
      await openAgent(page, "agt_atlas7k2m");
      for (const id of ["agt_atlas7k2m", "agt_harbor2w", "agt_ledger9x"]) {
        await page.goto(`${web.origin}/agents/${id}`);
        const text = page.getByText(/^(Included in your plan|Overage on your small allocation)$/);
        await text.waitFor();
        read.push(await text.innerText());
      }
      expect(read).toEqual(["Included in your plan", "Included in your plan", "Overage on your small allocation"]);
      await page.getByText("$29/mo").waitFor();
    });
  });

  it("on the demo seed, Atlas's page reaches the Call button, its memory, its files and the profile picture", async () => {
    await web.withPage({}, async (page) => {
      await openAgent(page, "agt_atlas7k2m");
      await button(page, "Call").waitFor();
      const panel = page.locator("aside");
      await panel.getByText("Browse and edit synced files").waitFor();
      await panel.getByText("4 memories · 2 facts").waitFor();

      await button(page, "Browse Files").click();
      const files = page.getByRole("dialog", { name: "Files" });
      await files.getByText("SOUL.md").waitFor();
      await files.getByRole("button", { name: "Close" }).click();
      await files.waitFor({ state: "detached" });

      await button(page, "View Memory").click();
      const memory = page.getByRole("dialog", { name: "Memory" });
      await memory.getByText("The Q3 market report is due on the 14th.").waitFor();
      await memory.getByRole("button", { name: "Close" }).first().click();
      await memory.waitFor({ state: "detached" });

      await button(page, "Change profile picture").click();
      await page.getByRole("dialog", { name: "Profile picture" }).waitFor();
    });
  });

  // The platform still checks a change of picture when it is saved, so a failed read is no reason to take it away.
  it.each([
    { read: "grants no management", fails: false, offered: false, shown: "a plain picture" },
    { read: "fails", fails: true, offered: true, shown: "Change profile picture" },
  ])("when the read of the user's permissions $read, the agent's panel shows $shown", async ({ fails, offered }) => {
    standIn.platform.state.set("permissions", []);
    if (fails) standIn.platform.faults.add({ fault: "status", status: 503, message: "Permissions unavailable", method: "GET", path: "/auth/me/permissions", times: 1000 });
    await web.withPage({}, async (page) => {
      await openAgent(page, "agt_harbor2w");
      await expect.poll(() => requests("GET", "/auth/me/permissions").length).toBeGreaterThan(fails ? 1 : 0);
      await page.waitForLoadState("networkidle");
      expect(await button(page, "Change profile picture").count()).toBe(offered ? 1 : 0);
    });
  });

  it("takes a 5 MiB avatar and refuses one byte more", async () => {
    await web.withPage({}, async (page) => {
      // An agent without voice, memory or sync: less for a loaded machine to do beside the 5 MiB upload.
      await openAgent(page, "agt_harbor2w");
      await button(page, "Change profile picture").click();
      await page.getByRole("dialog", { name: "Profile picture" }).waitFor();
      const file = (size: number) => ({ name: "face.png", mimeType: "image/png", buffer: Buffer.alloc(size, 1) });
      await page.getByTestId("avatar-file").setInputFiles(file(5_242_881));
      await page.getByText("Image must be 5 MB or smaller.").waitFor();
      expect(await button(page, "Save").isDisabled()).toBe(true);
      await page.getByTestId("avatar-file").setInputFiles(file(5_242_880));
      await expect.poll(() => page.getByText("Image must be 5 MB or smaller.").count()).toBe(0);
      expect(await axeFindings(page)).toEqual([]);
      await button(page, "Save").click();
      await page.getByRole("dialog", { name: "Profile picture" }).waitFor({ state: "detached" });
      expect(requests("POST", "/agents/agt_harbor2w/avatar")).toHaveLength(1);
    });
  });

  it("rename and model changes that fail show their error and keep the input", async () => {
    await web.withPage({}, async (page) => {
      await openAgent(page, "agt_atlas7k2m");
      standIn.platform.faults.add({ fault: "status", status: 409, message: "Name taken", method: "PATCH", path: "/agents/agt_atlas7k2m", times: 2 });
      await button(page, "Rename agent").click();
      await page.getByLabel("Agent name").fill("Atlas Prime");
      await page.getByLabel("Agent name").press("Enter");
      await page.getByText("Couldn't rename the agent: Name taken").waitFor();
      expect(await page.getByLabel("Agent name").inputValue()).toBe("Atlas Prime");
      await button(page, "Cancel rename").click();

      await button(page, "Change default model").click();
      await page.getByRole("dialog", { name: "Default model" }).waitFor();
      await page.getByRole("dialog").getByText("Claude Haiku 4.5").click();
      await page.getByText("Couldn't change the model: Name taken").waitFor();
      await page.keyboard.press("Escape");
      await page.getByRole("dialog").waitFor({ state: "detached" });

      await button(page, "Rename agent").click();
      await page.getByLabel("Agent name").fill("  Atlas Prime ");
      await button(page, "Save name").click();
      await page.getByRole("heading", { name: "Atlas Prime", level: 1 }).waitFor();
    });
  });

  it("the info panel comes next in Tab order after the button that shows it, and the header's last buttons after the panel", async () => {
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/agents/agt_atlas7k2m");
      await page.getByRole("heading", { name: "Atlas", level: 1 }).waitFor();
      await button(page, "Show agent info").focus();
      await page.keyboard.press("Enter");
      await page.getByRole("heading", { name: "Agent Info" }).waitFor();
      const focused = () =>
        page.evaluate(() => {
          const el = document.activeElement;
          return { inPanel: el?.closest("aside[aria-label='Agent info']") != null, name: el?.getAttribute("aria-label") ?? el?.textContent?.trim() };
        });
      expect(await focused()).toEqual({ inPanel: false, name: "Hide agent info" });
      await page.keyboard.press("Tab");
      expect(await focused()).toEqual({ inPanel: true, name: "Close" });
      await page.keyboard.press("Shift+Tab");
      expect(await focused()).toEqual({ inPanel: false, name: "Hide agent info" });
      await page.keyboard.press("Tab");
      let after = await focused();
      for (let step = 0; after.inPanel && step < 100; step++) {
        await page.keyboard.press("Tab");
        after = await focused();
      }
      expect(after).toEqual({ inPanel: false, name: "Pop out chat" });
    });
  });
});

/** Each writing button of the agent page: how to reach it, and the one request a press of it sends. */
const WRITING_BUTTONS: [string, string, string, (page: Page) => Promise<ReturnType<Page["locator"]>>][] = [
  ["Stop", "POST", "/agents/agt_atlas7k2m/stop", async (page) => button(page, "Stop")],
  [
    "Delete agent",
    "DELETE",
    "/agents/agt_atlas7k2m",
    async (page) => {
      await button(page, "Delete").click();
      return page.getByRole("dialog", { name: "Delete agent?" }).getByRole("button", { name: "Delete agent" });
    },
  ],
  [
    "Save name",
    "PATCH",
    "/agents/agt_atlas7k2m",
    async (page) => {
      await button(page, "Rename agent").click();
      await page.getByLabel("Agent name").fill("Atlas Prime");
      return button(page, "Save name");
    },
  ],
  [
    "a model of the default model dialog",
    "PATCH",
    "/agents/agt_atlas7k2m",
    async (page) => {
      await button(page, "Change default model").click();
      return page.getByRole("dialog", { name: "Default model" }).getByText("Claude Haiku 4.5");
    },
  ],
  [
    "Save of the profile picture",
    "POST",
    "/agents/agt_atlas7k2m/avatar",
    async (page) => {
      await button(page, "Change profile picture").click();
      await page.getByTestId("avatar-file").setInputFiles({ name: "face.png", mimeType: "image/png", buffer: Buffer.alloc(64, 1) });
      return page.getByRole("dialog", { name: "Profile picture" }).getByRole("button", { name: "Save" });
    },
  ],
];

describe("a double press of a writing button", () => {
  it.each(WRITING_BUTTONS.flatMap(([name, method, path, reach]) => DOUBLE_PRESS_GAPS_MS.map((gap) => [name, gap, method, path, reach] as const)))(
    "%s pressed twice %i ms apart sends one request",
    async (_, gap, method, path, reach) => {
      standIn.platform.faults.clear();
      standIn.platform.state.set("permissions", ["org:agent:manage"]);
      patchAgent("agt_atlas7k2m", { status: "running" });
      await web.withPage({}, async (page) => {
        await openAgent(page, "agt_atlas7k2m");
        // The restored copy is refreshed on opening; pressing before that lands would race the re-render.
        await page.waitForLoadState("networkidle");
        const target = await reach(page);
        await target.waitFor();
        // The first request is still out when the second click lands.
        standIn.platform.faults.add({ fault: "delay", ms: 1_500, method, path });
        standIn.platform.log.clear();
        const answered = page.waitForResponse((r) => r.request().method() === method && new URL(r.url()).pathname === path);
        await pressTwice(target, gap);
        await expect.poll(() => requests(method, path).length).toBe(1);
        // Still one once the answer has come; waiting for it also keeps its late change out of the next test.
        await answered;
        await page.waitForLoadState("networkidle");
        expect(requests(method, path)).toHaveLength(1);
      });
    },
  );
});

describe("console launcher", () => {
  async function consoleView(page: Page, agentId: string) {
    await openAgent(page, agentId);
    await button(page, "Console").click();
  }

  it("opens one console window at the console URL and only raises it the second time", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await consoleView(page, "agt_atlas7k2m");
      await button(page, "Open Console").click();
      await expect.poll(() => hostCalls(page, "plugin:webview|create_webview_window")).toHaveLength(1);
      const [created] = (await hostCalls(page, "plugin:webview|create_webview_window")) as { options: Record<string, unknown> }[];
      expect(created.options).toMatchObject({ label: "console-agt-atlas7k2m", title: "Console — Atlas", width: 1100, height: 750 });
      expect(String(created.options.url)).toMatch(/^https:\/\/agt-atlas7k2m\.127\.0\.0\.1:\d+\/\?token=.+/);
      await button(page, "Open Console").waitFor();
      expect(await axeFindings(page)).toEqual([]);
      await page.screenshot({ path: artifactPath("agent-page-console.png"), fullPage: true });

      await button(page, "Open Console").click();
      await expect.poll(() => hostCalls(page, "plugin:window|set_focus")).toEqual([{ label: "console-agt-atlas7k2m" }]);
      expect(await hostCalls(page, "plugin:webview|create_webview_window")).toHaveLength(1);
      expect(await page.getByText("Failed to open console window.").count()).toBe(0);
    });
  });

  it("a hostile agent id opens nothing and says so", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      agents().push({ ...agents()[0], agentId: "agt_x.attacker.test", name: "Mallory" } as AgentRecord);
      await consoleView(page, "agt_x.attacker.test");
      await button(page, "Open Console").click();
      await page.getByText("Failed to open console window.").waitFor();
      expect(await hostCalls(page, "plugin:webview|create_webview_window")).toEqual([]);
      expect(await hostCalls(page, "plugin:window|get_all_windows")).toEqual([]);
    });
  });
});
