import type { Page } from "playwright-core";
import { afterAll, beforeAll, beforeEach, describe, expect, inject, it } from "vitest";
import { startFakePlatform, type FakePlatform } from "../../tools/fake-platform/index.js";
import { answerDiscardQuestion, answerWithOther, artifactPath, axeFindings, DOUBLE_PRESS_GAPS_MS, entered, pressTwice, typeAtEnd, useWebUi } from "../e2e";

// The agent page's resource rows and the dialogs they open, on their test
// page, against the platform stand-in.

const web = useWebUi();
let platform: FakePlatform;

beforeAll(async () => {
  platform = await startFakePlatform({ port: inject("platformPort"), quiet: true });
});
afterAll(() => platform?.close());
beforeEach(() => {
  platform.state.reset();
  platform.faults.clear();
  platform.log.clear();
});

interface Install {
  integrationId: string;
  version: string;
  config: Record<string, unknown>;
  desiredStatus: string;
  actualStatus: string;
  errorMessage: null;
  updatedAt: string;
}

/** Replaces the agent's install of the integration (the seed has memory and sync on Atlas); null removes it. */
function setInstall(agentId: string, integrationId: string, actualStatus: string | null) {
  const installs = platform.state.get<Record<string, Install[]>>("integrationInstalls");
  installs[agentId] = (installs[agentId] ?? []).filter((i) => i.integrationId !== integrationId);
  if (actualStatus === null) return;
  installs[agentId].push({
    integrationId, version: "1.0.0", config: {}, desiredStatus: "active", actualStatus, errorMessage: null, updatedAt: new Date().toISOString(),
  });
}

/** The row button that opens each dialog. */
const OPENERS: Record<string, string> = {
  Integrations: "Manage Integrations",
  Files: "Browse Files",
  Secrets: "Manage Secrets",
  Memory: "View Memory",
  Access: "Manage Access",
};

async function openDialog(page: Page, name: string, query = "") {
  await page.goto(`${web.origin}/e2e/agent/index.html${query}`);
  await page.getByRole("heading", { name: /^Agent / }).waitFor();
  await page.getByRole("button", { name: OPENERS[name], exact: true }).click();
  const dialog = page.getByRole("dialog", { name });
  await dialog.waitFor();
  return dialog;
}

/** The Integrations dialog, once its installed rows and catalogue cards have slid into place. */
async function openIntegrations(page: Page, query: string) {
  const dialog = await openDialog(page, "Integrations", query);
  await entered(dialog.getByRole("listitem").first(), dialog);
  return dialog;
}

const writes = () => platform.log.entries.filter((e) => e.method !== "GET" && !e.path.startsWith("/__control"));

it("installs an integration through its schema form and posts the typed config", async () => {
  await web.withPage({}, async (page) => {
    const dialog = await openIntegrations(page, "?agent=agt_juniper3q");
    await dialog.getByRole("listitem", { name: "Web Search" }).getByRole("button", { name: "Install Web Search" }).click();
    const form = page.getByRole("dialog", { name: "Install Web Search" });
    await form.getByText("Search the web and read pages.").waitFor();
    expect(await form.getByLabel("Safe search").isChecked()).toBe(true);
    await form.getByLabel("Safe search").uncheck();
    await form.getByLabel("Region").selectOption("us");
    await form.getByLabel("Results per query").fill("");
    await form.getByRole("button", { name: "Install" }).click();
    await form.waitFor({ state: "detached" });

    const posts = writes().filter((e) => e.method === "POST" && e.path === "/integrations/agents/agt_juniper3q");
    expect(posts.map((e) => e.body)).toEqual([
      { integrationId: "web-search", version: "1.4.2", config: { safeSearch: false, region: "us" } },
    ]);
    await dialog.getByRole("listitem", { name: "Web Search" }).getByText(/Installing|Active/).first().waitFor();
  });
});

it("keeps the install dialog open with the typed values and shows why the platform refused", async () => {
  await web.withPage({}, async (page) => {
    const dialog = await openIntegrations(page, "?agent=agt_juniper3q");
    platform.faults.add({ fault: "status", status: 500, message: "Registry unavailable", method: "POST", path: "/integrations/agents/agt_juniper3q" });
    await dialog.getByRole("button", { name: "Install Web Search" }).click();
    const form = page.getByRole("dialog", { name: "Install Web Search" });
    await form.getByLabel("Region").selectOption("us");
    await form.getByRole("button", { name: "Install" }).click();
    await expect.poll(() => form.getByRole("alert").textContent()).toContain("Registry unavailable");
    expect(await form.getByLabel("Region").inputValue()).toBe("us");
  });
});

it("removes an integration only through its confirmation, and shows an included one as locked", async () => {
  await web.withPage({}, async (page) => {
    const dialog = await openDialog(page, "Integrations", "?agent=agt_juniper3q&included=github");
    const github = dialog.getByRole("listitem", { name: "GitHub" });
    await github.getByText("🔒 Included").waitFor();
    expect(await github.getByRole("button", { name: "Remove" }).count()).toBe(0);

    const removable = (await openIntegrations(page, "?agent=agt_juniper3q")).getByRole("listitem", { name: "GitHub" });
    await removable.getByRole("button", { name: "Remove" }).click();
    const confirm = page.getByRole("dialog", { name: "Remove github?" });
    await confirm.getByRole("button", { name: "Cancel" }).click();
    expect(writes()).toEqual([]);
    await removable.getByRole("button", { name: "Remove" }).click();
    await confirm.getByRole("button", { name: "Remove" }).click();
    await confirm.waitFor({ state: "detached" });
    expect(writes().map((e) => `${e.method} ${e.path}`)).toEqual(["DELETE /integrations/agents/agt_juniper3q/github"]);
  });
});

it.each(DOUBLE_PRESS_GAPS_MS)("Install and Remove pressed twice %i ms apart send one request each", async (gap) => {
  await web.withPage({}, async (page) => {
    const dialog = await openIntegrations(page, "?agent=agt_juniper3q");
    // Each first request is still out when the second click lands.
    platform.faults.add({ fault: "delay", ms: 1_500, method: "POST", path: "/integrations/agents/agt_juniper3q" });
    platform.faults.add({ fault: "delay", ms: 1_500, method: "DELETE", path: "/integrations/agents/agt_juniper3q/github" });

    await dialog.getByRole("button", { name: "Install Web Search" }).click();
    const form = page.getByRole("dialog", { name: "Install Web Search" });
    await pressTwice(form.getByRole("button", { name: "Install", exact: true }), gap);
    await form.waitFor({ state: "detached" });

    await dialog.getByRole("listitem", { name: "GitHub" }).getByRole("button", { name: "Remove" }).click();
    const confirm = page.getByRole("dialog", { name: "Remove github?" });
    await pressTwice(confirm.getByRole("button", { name: "Remove", exact: true }), gap);
    await confirm.waitFor({ state: "detached" });
    expect(writes().map((e) => `${e.method} ${e.path}`)).toEqual([
      "POST /integrations/agents/agt_juniper3q",
      "DELETE /integrations/agents/agt_juniper3q/github",
    ]);
  });
});

it.each([
  ["declines", false, []],
  ["accepts", true, ["DELETE /org/roles/assignments"]],
])("%s the revoke question about a member and sends a DELETE only when accepted", async (_, accept, expected) => {
  await web.withPage({}, async (page) => {
    const asked: string[] = [];
    page.on("dialog", (prompt) => {
      asked.push(prompt.message());
      void (accept ? prompt.accept() : prompt.dismiss());
    });
    const dialog = await openDialog(page, "Access");
    const tom = dialog.getByRole("listitem").filter({ hasText: "user_tom" });
    await tom.getByRole("button", { name: "Remove Viewer" }).click();
    await expect.poll(() => asked).toEqual(['Revoke "Viewer" from user_tom?']);
    if (accept) await tom.waitFor({ state: "detached" });
    expect(writes().map((e) => `${e.method} ${e.path.split("?")[0]}`)).toEqual(expected);
  });
});

it("asks about everyone (public) for a public assignment", async () => {
  await web.withPage({}, async (page) => {
    const asked: string[] = [];
    page.on("dialog", (prompt) => {
      asked.push(prompt.message());
      void prompt.dismiss();
    });
    const dialog = await openDialog(page, "Access", "?agent=agt_juniper3q");
    await dialog.getByRole("button", { name: "Remove Viewer" }).click();
    await expect.poll(() => asked).toEqual(['Revoke "Viewer" from everyone (public)?']);
  });
});

it.each([
  ["no sync integration", null, "File sync not active"],
  ["sync still installing", "installing", "File sync not active"],
  ["sync active", "active", "Files (4)"],
])("files view with %s", async (_, syncStatus, expected) => {
  setInstall("agt_atlas7k2m", "sync", syncStatus);
  await web.withPage({}, async (page) => {
    const dialog = await openDialog(page, "Files");
    await dialog.getByText(expected).waitFor();
  });
});

it("refuses to close the files dialog while a save is in flight", async () => {
  await web.withPage({}, async (page) => {
    const dialog = await openDialog(page, "Files");
    await dialog.getByText("SOUL.md").click();
    await dialog.getByRole("button", { name: "Edit" }).click();
    await dialog.getByLabel("Contents of SOUL.md").fill("# Soul\n\nRewritten.\n");
    // Long enough that the close attempts below land while the save is still held, even on a loaded machine.
    platform.faults.add({ fault: "delay", ms: 6_000, method: "PUT", path: "/sync/agents/agt_atlas7k2m/files" });
    await dialog.getByRole("button", { name: "Save" }).click();
    await page.keyboard.press("Escape");
    await dialog.getByRole("button", { name: "Close" }).click();
    await dialog.waitFor();
    await dialog.getByRole("button", { name: "Edit" }).waitFor();
    await dialog.getByRole("button", { name: "Close" }).click();
    await dialog.waitFor({ state: "detached" });
    expect(writes().filter((e) => e.method === "PUT").length).toBe(1);
  });
});

describe("an edit in the files dialog", () => {
  type AgentFile = { filePath: string; content: string };
  const WINDOWS_FILE = "\uFEFF# Soul\r\n\r\nCurious.\r\n";
  const stored = (filePath: string) => platform.state.get<Record<string, AgentFile[]>>("agentFiles").agt_atlas7k2m.find((f) => f.filePath === filePath)?.content;

  beforeEach(() => {
    const soul = platform.state.get<Record<string, AgentFile[]>>("agentFiles").agt_atlas7k2m.find((f) => f.filePath === "SOUL.md");
    if (soul) soul.content = WINDOWS_FILE;
  });

  it("keeps a byte order mark and CRLF line ends through an unchanged save and an edit", async () => {
    await web.withPage({}, async (page) => {
      const dialog = await openDialog(page, "Files");
      await dialog.getByText("SOUL.md").click();
      await dialog.getByRole("button", { name: "Edit" }).click();
      await dialog.getByRole("button", { name: "Save" }).click();
      await dialog.getByRole("button", { name: "Edit" }).click();
      expect(stored("SOUL.md")).toBe(WINDOWS_FILE);
      await typeAtEnd(dialog.getByLabel("Contents of SOUL.md"), "Careful.");
      await dialog.getByRole("button", { name: "Save" }).click();
      await dialog.getByRole("button", { name: "Edit" }).waitFor();
      expect(stored("SOUL.md")).toBe(`${WINDOWS_FILE}Careful.`);
    });
  });

  it("is left for another file or by closing the dialog only when the user discards it", async () => {
    await web.withPage({}, async (page) => {
      const dialog = await openDialog(page, "Files");
      await dialog.getByText("SOUL.md").click();
      await dialog.getByRole("button", { name: "Edit" }).click();
      const editor = dialog.getByLabel("Contents of SOUL.md");
      const typed = await typeAtEnd(editor, "A line typed.");

      await dialog.getByText("todo.md").click();
      await answerDiscardQuestion(page, "Keep editing");
      expect(await editor.inputValue()).toBe(typed);

      await dialog.getByRole("button", { name: "Close" }).click();
      await answerDiscardQuestion(page, "Keep editing");
      expect(await editor.inputValue()).toBe(typed);

      await dialog.getByRole("button", { name: "Close" }).click();
      await answerDiscardQuestion(page, "Discard");
      await dialog.waitFor({ state: "detached" });
      expect(writes()).toEqual([]);
      expect(stored("SOUL.md")).toBe(WINDOWS_FILE);
    });
  });
});

describe("a read answered with another record than the one asked for", () => {
  it("the secret editor says so, fills nothing and offers nothing to save", async () => {
    await answerWithOther(platform, "/secrets/agent/agt_atlas7k2m/sec_github0001", "/secrets/agent/agt_atlas7k2m/sec_db00000002");
    await web.withPage({}, async (page) => {
      const secrets = await openDialog(page, "Secrets");
      await secrets.getByRole("listitem").filter({ hasText: "github-prod" }).getByRole("button", { name: "Edit" }).click();
      const editor = page.getByRole("dialog", { name: "Edit github-prod" });
      await editor.getByText("The platform sent another secret than the one asked for.").waitFor();
      expect(await editor.getByLabel("Name").inputValue()).not.toBe("analytics-db");
      expect(await editor.getByRole("group", { name: /^Field / }).count()).toBe(0);
      expect(await editor.getByRole("button", { name: "Save" }).isDisabled()).toBe(true);
      expect(writes()).toEqual([]);
    });
  });

  it("the file viewer says so, shows none of the other file's text and offers no Edit", async () => {
    await answerWithOther(platform, "/sync/agents/agt_atlas7k2m/files/SOUL.md", "/sync/agents/agt_atlas7k2m/files/notes/todo.md");
    await web.withPage({}, async (page) => {
      const dialog = await openDialog(page, "Files");
      await dialog.getByText("SOUL.md").click();
      await dialog.getByText("The platform sent another file than the one asked for.").waitFor();
      expect(await dialog.getByText("Summarise the Q3 market report").count()).toBe(0);
      expect(await dialog.getByRole("button", { name: "Edit" }).count()).toBe(0);
      expect(writes()).toEqual([]);
    });
  });
});

it("shows memory only when the memory integration runs, and keeps the palace for a blank search", async () => {
  setInstall("agt_atlas7k2m", "memory", null);
  await web.withPage({}, async (page) => {
    const off = await openDialog(page, "Memory");
    await off.getByText("Memory is not active for this agent.").waitFor();
    expect(platform.log.entries.some((e) => e.path.startsWith("/memory/"))).toBe(false);
  });
  setInstall("agt_atlas7k2m", "memory", "active");
  await web.withPage({}, async (page) => {
    const dialog = await openDialog(page, "Memory");
    await dialog.getByLabel("Search memories").fill("   ");
    await dialog.getByText("Memory Palace").waitFor();
  });
});

it.each(["Integrations", "Access", "Secrets", "Memory", "Files"])("passes axe in the %s dialog (screenshot kept)", async (name) => {
  await web.withPage({ viewport: { width: 1280, height: 1000 } }, async (page) => {
    const dialog = await openDialog(page, name);
    await dialog.locator("[role=status]").first().waitFor({ state: "detached" }).catch(() => undefined);
    await page.waitForLoadState("networkidle");
    await page.evaluate(() => Promise.all(document.getAnimations().map((a) => a.finished)));
    expect(await axeFindings(page)).toEqual([]);
    await page.screenshot({ path: artifactPath(`agent-dialog-${name.toLowerCase()}.png`) });
  });
});
