import type { Page } from "playwright-core";
import { afterAll, beforeAll, beforeEach, describe, expect, inject, it } from "vitest";
import { startFakePlatform, type FakePlatform } from "../../tools/fake-platform/index.js";
import { artifactPath, runAxe, useWebUi } from "../e2e";

// The agent's secret, access and memory views on their test page, against
// the platform stand-in.

const web = useWebUi();
let platform: FakePlatform;

const SCOPE = "agent:agt_atlas7k2m";
const FIELDS_PATH = "/secrets/agent/agt_atlas7k2m/sec_github0001/fields";

interface StoredField {
  key: string;
  sensitivity: string;
  value?: string;
}
interface StoredSecret {
  secretId: string;
  description: string | null;
  fields: StoredField[];
}

const storedSecret = (secretId: string): StoredSecret =>
  platform.state.get<Record<string, StoredSecret[]>>("secrets")[SCOPE].find((s) => s.secretId === secretId)!;
const storedFields = (secretId: string) => storedSecret(secretId).fields.map((f) => [f.key, f.sensitivity, f.value]);

beforeAll(async () => {
  platform = await startFakePlatform({ port: inject("platformPort"), quiet: true });
});
afterAll(() => platform?.close());
beforeEach(() => {
  platform.state.reset();
  platform.faults.clear();
  platform.log.clear();
});

async function openPage(page: Page) {
  await page.goto(web.origin + "/e2e/workspace/index.html");
  await page.getByRole("heading", { name: "Agent agt_atlas7k2m" }).waitFor();
  await page.getByText("github-prod").waitFor();
}

async function editSecret(page: Page, name: string) {
  await page.getByRole("listitem").filter({ hasText: name }).getByRole("button", { name: "Edit" }).click();
  const dialog = page.getByRole("dialog", { name: `Edit ${name}` });
  await expect.poll(() => dialog.getByLabel("Name").inputValue()).toBe(name);
  return dialog;
}

async function axeViolations(page: Page) {
  // Mid-transition colours are blends that no user settles on.
  await page.evaluate(() => Promise.all(document.getAnimations().map((a) => a.finished)));
  const violations = await runAxe(page);
  return violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
}

describe("secrets", () => {
  it("stores a plaintext field switched to encrypted as encrypted, and leaves the untouched sealed field alone", async () => {
    await web.withPage({}, async (page) => {
      await openPage(page);
      const dialog = await editSecret(page, "github-prod");
      const user = dialog.getByRole("group", { name: "Field user" });
      await user.getByLabel("Encrypted").check();
      expect(await user.getByLabel("Value of user").getAttribute("type")).toBe("password");
      await dialog.getByRole("button", { name: "Save" }).click();
      await dialog.waitFor({ state: "detached" });
      expect(storedFields("sec_github0001")).toEqual([
        ["token", "encrypted", "ghp_seeded"],
        ["user", "encrypted", "atlas-bot"],
      ]);
      const writes = platform.log.entries.filter((e) => e.method === "POST" && e.path === FIELDS_PATH);
      expect(writes.map((e) => (e.body as StoredField).key)).toEqual(["user"]);
    });
  });

  it("creates a secret with its unconfirmed tag once the default field has a value", async () => {
    await web.withPage({}, async (page) => {
      await openPage(page);
      await page.getByRole("button", { name: "+ New secret" }).click();
      const dialog = page.getByRole("dialog", { name: "New secret" });
      await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute("placeholder"))).toBe("github-prod");
      await page.keyboard.type("stripe-live");
      await dialog.getByLabel("Add tag").fill("billing");
      await dialog.getByRole("button", { name: "Create" }).click();
      await expect.poll(() => dialog.getByRole("alert").textContent()).toContain("Field value is encrypted and has no value");
      expect(platform.log.entries.filter((e) => e.method === "POST")).toEqual([]);

      await dialog.getByLabel("Value of value").fill("sk_live_typed");
      await dialog.getByRole("button", { name: "Create" }).click();
      await dialog.waitFor({ state: "detached" });
      const created = platform.state.get<Record<string, (StoredSecret & { secretName: string; tags: string[] })[]>>("secrets")[SCOPE].at(-1)!;
      expect([created.secretName, created.tags, created.fields]).toEqual([
        "stripe-live",
        ["billing"],
        [{ key: "value", sensitivity: "encrypted", format: "text", value: "sk_live_typed" }],
      ]);
      await page.getByText("stripe-live").waitFor();
    });
  });

  it("refuses to switch a sealed field to an empty plaintext value", async () => {
    await web.withPage({}, async (page) => {
      await openPage(page);
      const dialog = await editSecret(page, "github-prod");
      await dialog.getByRole("group", { name: "Field token" }).getByLabel("Encrypted").uncheck();
      await dialog.getByRole("button", { name: "Save" }).click();
      await expect.poll(() => dialog.getByRole("alert").textContent()).toContain("Field token is stored encrypted");
      expect(platform.log.entries.filter((e) => e.method !== "GET")).toEqual([]);
      expect(storedFields("sec_github0001")[0]).toEqual(["token", "encrypted", "ghp_seeded"]);
    });
  });

  it("keeps the old field and the typed values when the write of a renamed field fails, and completes on a second save", async () => {
    await web.withPage({}, async (page) => {
      await openPage(page);
      const dialog = await editSecret(page, "github-prod");
      const token = dialog.getByRole("group", { name: "Field token" });
      await token.getByLabel("Field key").fill("pat");
      const pat = dialog.getByRole("group", { name: "Field pat" });
      await pat.getByLabel("Value of pat").fill("ghp_rotated");
      platform.faults.add({ fault: "status", status: 503, message: "Vault unavailable", method: "POST", path: FIELDS_PATH });
      await dialog.getByRole("button", { name: "Save" }).click();
      await expect.poll(() => dialog.getByRole("alert").textContent()).toContain("Vault unavailable");
      expect(storedFields("sec_github0001").map(([key]) => key)).toEqual(["token", "user"]);
      expect(await pat.getByLabel("Field key").inputValue()).toBe("pat");
      expect(await pat.getByLabel("Value of pat").inputValue()).toBe("ghp_rotated");

      await dialog.getByRole("button", { name: "Dismiss error" }).click();
      await dialog.getByRole("button", { name: "Save" }).click();
      await dialog.waitFor({ state: "detached" });
      expect(storedFields("sec_github0001")).toEqual([
        ["user", "plaintext", "atlas-bot"],
        ["pat", "encrypted", "ghp_rotated"],
      ]);
    });
  });

  it("keeps what was typed when the secret changes at the platform and the window regains focus", async () => {
    await web.withPage({}, async (page) => {
      await openPage(page);
      const dialog = await editSecret(page, "analytics-db");
      await dialog.getByLabel("Description").fill("Reporting replica");
      await dialog.getByLabel("Value of host").fill("replica.internal.zelm.example");
      await dialog.getByLabel("Value of password").fill("typed-password");

      const secrets = platform.state.get<Record<string, StoredSecret[]>>("secrets");
      const changed = storedSecret("sec_db00000002");
      changed.description = "Changed elsewhere";
      changed.fields[0].value = "elsewhere.example";
      platform.state.set("secrets", secrets);
      const fetched = () => platform.log.entries.filter((e) => e.method === "GET" && e.path.endsWith("/sec_db00000002")).length;
      const before = fetched();
      // The query library hears focus through the window's visibilitychange.
      await page.evaluate(() => window.dispatchEvent(new Event("visibilitychange")));
      await expect.poll(fetched).toBeGreaterThan(before);
      await page.getByText("Changed elsewhere").waitFor();

      expect(await dialog.getByLabel("Description").inputValue()).toBe("Reporting replica");
      expect(await dialog.getByLabel("Value of host").inputValue()).toBe("replica.internal.zelm.example");
      expect(await dialog.getByLabel("Value of password").inputValue()).toBe("typed-password");
    });
  });

  it("leaves no field value in local storage or the console after a secret is edited", async () => {
    await web.withPage({}, async (page) => {
      const console: string[] = [];
      page.on("console", (message) => console.push(message.text()));
      await openPage(page);
      const dialog = await editSecret(page, "analytics-db");
      await dialog.getByLabel("Value of password").fill("rotated-s3cret");
      await dialog.getByLabel("Value of port").fill("6543");
      await dialog.getByRole("button", { name: "Save" }).click();
      await dialog.waitFor({ state: "detached" });
      expect(storedFields("sec_db00000002")).toContainEqual(["password", "encrypted", "rotated-s3cret"]);

      // A memory search is persisted: once it shows in storage, the cache
      // has been written after the save.
      await page.getByLabel("Search memories").fill("Maya");
      await expect.poll(() => page.evaluate(() => localStorage.getItem("zelm.desktop.reactQuery") ?? "")).toContain("short briefs");
      const stored = await page.evaluate(() => Object.keys(localStorage).map((k) => `${k}=${localStorage.getItem(k)}`).join("\n"));
      for (const value of ["rotated-s3cret", "6543", "db.internal.zelm.example", "atlas-bot"]) {
        expect(stored).not.toContain(value);
        expect(console.join("\n")).not.toContain(value);
      }
    });
  });
});

describe("access", () => {
  it("marks only the chip being revoked, then drops it once the platform confirms", async () => {
    await web.withPage({}, async (page) => {
      page.on("dialog", (prompt) => void prompt.accept());
      await openPage(page);
      const tom = page.getByRole("listitem").filter({ hasText: "user_tom" });
      await tom.getByRole("button", { name: "Remove Viewer" }).waitFor();
      platform.faults.add({ fault: "delay", ms: 1_500, method: "DELETE", path: "/org/roles/assignments" });
      await tom.getByRole("button", { name: "Remove Viewer" }).click();
      const busy = tom.getByRole("button", { name: "Remove Viewer" });
      await expect.poll(() => busy.textContent()).toBe("…");
      expect(await busy.isDisabled()).toBe(true);
      expect(await page.getByRole("button", { name: "Remove Operator" }).first().isDisabled()).toBe(false);
      await tom.waitFor({ state: "detached" });
      expect(platform.state.get<{ subjectId: string }[]>("roleAssignments").some((a) => a.subjectId === "user_tom")).toBe(false);
    });
  });
});

describe("memory", () => {
  it("keeps earlier results on screen while a new search loads, and shows a failed search's error", async () => {
    await web.withPage({}, async (page) => {
      await openPage(page);
      const search = page.getByLabel("Search memories");
      await search.fill("Maya");
      await page.getByText("short briefs").waitFor();
      platform.faults.add({ fault: "delay", ms: 1_500, path: "/memory/agents/agt_atlas7k2m/search" });
      await search.fill("report");
      await page.getByRole("status", { name: "Loading search results" }).waitFor();
      await page.getByText("short briefs").waitFor();
      await page.getByText("the 14th").first().waitFor();
      await page.getByRole("status", { name: "Loading search results" }).waitFor({ state: "detached" });

      platform.faults.add({ fault: "status", status: 502, message: "Memory service unavailable", path: "/memory/agents/agt_atlas7k2m/search", times: 2 });
      await search.fill("weekly");
      await expect.poll(() => page.getByRole("alert").textContent(), { timeout: 15_000 }).toContain("Memory service unavailable");
      expect(await page.getByText("No results found").count()).toBe(0);
    });
  });
});

it.each(["dark", "light"] as const)("passes axe on the page and in the open editor in the %s theme (screenshots kept)", async (scheme) => {
  await web.withPage({ colorScheme: scheme, viewport: { width: 1280, height: 1600 } }, async (page) => {
    await openPage(page);
    await page.getByText("Memory Palace").waitFor();
    await page.getByText("System roles").waitFor();
    expect(await axeViolations(page)).toEqual([]);
    await page.screenshot({ path: artifactPath(`workspace-views-${scheme}.png`), fullPage: true });
    const dialog = await editSecret(page, "github-prod");
    await dialog.getByRole("button", { name: "▸ History" }).click();
    await dialog.getByText("field_set").waitFor();
    expect(await axeViolations(page)).toEqual([]);
    await page.screenshot({ path: artifactPath(`workspace-secret-editor-${scheme}.png`) });
  });
});
