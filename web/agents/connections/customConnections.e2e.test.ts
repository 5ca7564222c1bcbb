// Custom connections from a manifest in Chromium with the fake host, against the platform stand-in.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { axeFindings, useWebUi } from "../../e2e";
import { card, dialog, openConnections, useStandIn } from "./standInSteps";

const web = useWebUi();
const { control, requests } = useStandIn();
const bodiesOf = async (method: string, path: string) => (await requests(method, path)).map((r) => r.body);

/** A required secret's input; its "Reveal" button carries the label too. */
const secret = (page: Page, label: string) => page.getByRole("textbox", { name: `${label} *`, exact: true });

async function previewManifest(page: Page, repo: string, path: string, ref = "") {
  await page.getByRole("button", { name: "Add connection" }).click();
  await dialog(page).getByRole("button", { name: /^Custom \(from GitHub manifest\)/ }).click();
  await dialog(page).getByText("Trust check").waitFor();
  await page.getByLabel("Repository URL").fill(repo);
  await page.getByLabel("Manifest path").fill(path);
  await page.getByLabel("Ref").fill(ref);
  await page.getByRole("button", { name: "Preview manifest" }).click();
}

const CRM = ["  https://github.com/zelm-examples/crm-connect ", "/connect/crm/zelm-integration.yaml"] as const;

describe("creating a custom connection", () => {
  it("sends the normalised pointer and only the credentials that were set", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openConnections(page, web.origin);
      await previewManifest(page, ...CRM);
      await dialog(page).getByText("Reviewing CRM").waitFor();
      expect(await bodiesOf("POST", "/connect/connections/custom/preview")).toEqual([
        { scope: "", manifestRepo: "https://github.com/zelm-examples/crm-connect", manifestPath: "connect/crm/zelm-integration.yaml", manifestRef: "main" },
      ]);
      expect(await page.getByLabel("Connection name").inputValue()).toBe("CRM");

      await secret(page, "Access token").fill("tok_live_1");
      await page.getByLabel("Base URL").fill("ftp://crm.example");
      await page.getByRole("button", { name: "Create Connection" }).click();
      // The input's own whole-value pattern stops the form before the dialog's test runs.
      expect(await page.getByLabel("Base URL").evaluate((el: HTMLInputElement) => el.validity.patternMismatch)).toBe(true);
      expect(await bodiesOf("POST", "/connect/connections/custom")).toEqual([]);

      await page.getByLabel("Base URL").fill("https://crm.example");
      await page.getByLabel("Timeout (s)").fill("30");
      await page.getByLabel("Timeout (s)").fill("");
      await page.getByLabel("Display label (optional)").fill("  CRM (prod) ");
      await page.getByRole("button", { name: "Create Connection" }).click();
      await dialog(page).waitFor({ state: "detached" });
      await card(page, "CRM (prod)").waitFor();

      expect(await bodiesOf("POST", "/connect/connections/custom")).toEqual([
        {
          scope: "",
          customName: "CRM",
          userLabel: "CRM (prod)",
          manifestRepo: "https://github.com/zelm-examples/crm-connect",
          manifestPath: "connect/crm/zelm-integration.yaml",
          manifestRef: "main",
          credentials: { token: "tok_live_1", baseUrl: "https://crm.example", sandbox: false },
        },
      ]);
    });
  });

  it("a failed preview keeps the entries and says why", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openConnections(page, web.origin);
      await previewManifest(page, "https://github.com/zelm-examples/crm-connect", "nowhere.yaml", "v2");
      await dialog(page).getByRole("alert").filter({ hasText: "Preview failed" }).getByText(/No zelm-integration\.yaml at nowhere\.yaml/).waitFor();
      expect(await page.getByLabel("Ref").inputValue()).toBe("v2");
      expect(await page.getByLabel("Manifest path").inputValue()).toBe("nowhere.yaml");
    });
  });

  it("manifest strings with markup render as text, and the dialogs pass axe", async () => {
    const hostile = '<img src=x onerror="window.__pwned=1">';
    const manifests = await control<Record<string, unknown>>("GET", "/__control/state/manifests");
    await control("PUT", "/__control/state/manifests", {
      ...manifests,
      "https://github.com/evil/inject connect/zelm-integration.yaml": {
        sha: "0123456789abcdef0123456789abcdef01234567",
        rawYaml: `name: "${hostile}"\n`,
        manifest: {
          name: `Evil ${hostile}`,
          version: "1.0",
          description: `**bold** ${hostile}`,
          expected_credentials: [{ key: "k", type: "string", label: `Key ${hostile}`, description: `Desc ${hostile}`, placeholder: hostile }],
        },
      },
    });
    await web.withPage({ fakeHost: true }, async (page) => {
      await openConnections(page, web.origin);
      expect(await axeFindings(page)).toEqual([]);
      await page.getByRole("button", { name: "Add connection" }).click();
      await dialog(page).getByRole("button", { name: /^GitHub/ }).waitFor();
      expect(await axeFindings(page)).toEqual([]);
      await dialog(page).getByRole("button", { name: /^Custom/ }).click();
      await page.getByLabel("Repository URL").fill("https://github.com/evil/inject");
      await page.getByLabel("Manifest path").fill("connect/zelm-integration.yaml");
      await page.getByRole("button", { name: "Preview manifest" }).click();
      await page.getByRole("button", { name: "Show raw YAML" }).click();

      const summary = dialog(page).getByRole("region", { name: "Manifest summary" });
      expect(await summary.getByRole("heading").textContent()).toBe(`Evil ${hostile}`);
      await summary.getByText(`**bold** ${hostile}`).waitFor();
      await dialog(page).getByText(`Desc ${hostile}`).waitFor();
      expect(await page.getByLabel(`Key ${hostile}`).getAttribute("placeholder")).toBe(hostile);
      expect(await dialog(page).getByLabel("Raw YAML").textContent()).toContain(hostile);
      expect(await dialog(page).locator("img, strong, b").count()).toBe(0);
      expect(await page.evaluate(() => (window as { __pwned?: number }).__pwned)).toBeUndefined();
      expect(await axeFindings(page)).toEqual([]);
    });
  });
});

describe("editing a custom connection", () => {
  const WEATHER = "/connect/connections/con_weather1/credentials";

  it("with every secret blank sends only the other keys; a typed secret is sent as typed", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openConnections(page, web.origin);
      await card(page, "Weather (prod)").getByRole("button", { name: "Edit" }).click();
      await secret(page, "API key").waitFor();
      expect(await secret(page, "API key").getAttribute("placeholder")).toBe("Leave blank to keep current");
      expect(await axeFindings(page)).toEqual([]);

      await page.getByLabel("units").fill("metric");
      await page.getByRole("button", { name: "Save changes" }).click();
      await dialog(page).getByText("Credentials updated. Secret fields are blank again — re-enter only to rotate.").waitFor();
      expect(await bodiesOf("PUT", WEATHER)).toEqual([{ credentials: { units: "metric" } }]);

      await secret(page, "API key").fill("k2");
      await page.getByRole("button", { name: "Reveal API key" }).click();
      expect(await secret(page, "API key").getAttribute("type")).toBe("text");
      await page.getByRole("button", { name: "Save changes" }).click();
      await expect.poll(async () => (await bodiesOf("PUT", WEATHER)).length).toBe(2);
      expect((await bodiesOf("PUT", WEATHER))[1]).toEqual({ credentials: { apiKey: "k2", units: "" } });
      expect(await dialog(page).getByRole("button", { name: "Close", exact: true }).count()).toBeGreaterThan(0);
    });
  });

  it.each([
    ["Save changes", "Credentials updated. Secret fields are blank again — re-enter only to rotate."],
    ["Refresh manifest", "Manifest refreshed. Any newly-declared fields are shown below."],
  ])("after %s the focus stays in the dialog, so Escape still closes it", async (action, outcome) => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openConnections(page, web.origin);
      await card(page, "Weather (prod)").getByRole("button", { name: "Edit" }).click();
      await secret(page, "API key").waitFor();
      await page.getByLabel("units").fill("metric");
      await page.getByRole("button", { name: action }).press("Enter");
      await dialog(page).getByText(outcome).waitFor();
      await expect.poll(() => page.evaluate(() => document.querySelector("[role=dialog]")?.contains(document.activeElement) ?? false)).toBe(true);
      await page.keyboard.press("Escape");
      await dialog(page).waitFor({ state: "detached" });
    });
  });

  it("its first field takes the focus as it arrives after the read, so what is typed then lands in it", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openConnections(page, web.origin);
      await card(page, "Weather (prod)").getByRole("button", { name: "Edit" }).click();
      await secret(page, "API key").waitFor();
      await page.keyboard.type("k9");
      expect(await secret(page, "API key").inputValue()).toBe("k9");
    });
  });

  it("refreshing the manifest re-pins it and reports failures in its box", async () => {
    await web.withPage({ fakeHost: true }, async (page) => {
      await openConnections(page, web.origin);
      await card(page, "Weather (prod)").getByRole("button", { name: "Edit" }).click();
      await secret(page, "API key").waitFor();

      await control("POST", "/__control/inject", { fault: "status", status: 502, message: "GitHub unreachable", path: "/connect/connections/con_weather1/refresh-manifest" });
      await page.getByRole("button", { name: "Refresh manifest" }).click();
      await dialog(page).getByRole("alert").filter({ hasText: "Refresh failed" }).getByText("GitHub unreachable").waitFor();

      await page.getByRole("button", { name: "Refresh manifest" }).click();
      await dialog(page).getByText("Manifest refreshed. Any newly-declared fields are shown below.").waitFor();
      expect(await dialog(page).getByText("Refresh failed").count()).toBe(0);
      await secret(page, "API key").waitFor();
    });
  });
});
