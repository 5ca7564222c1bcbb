import { afterAll, beforeAll, expect, inject, it } from "vitest";
import { artifactPath, launchBrowser, startStaticServer, type StaticServer } from "../e2e";

let server: StaticServer;
beforeAll(async () => {
  server = await startStaticServer(inject("webDist"));
});
afterAll(() => server?.close());

it.each(["dark", "light"] as const)("the primitives render in the %s theme (screenshot kept)", async (scheme) => {
  const browser = await launchBrowser({ colorScheme: scheme, viewport: { width: 1280, height: 1400 } });
  try {
    const page = await browser.newPage();
    await page.goto(server.origin + "/e2e/gallery/index.html");
    await page.getByRole("heading", { name: "Primitives" }).waitFor();
    expect(await page.evaluate(() => document.documentElement.getAttribute("data-theme"))).toBe(scheme);
    const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    expect(background).toBe(scheme === "dark" ? "rgb(10, 10, 10)" : "rgb(249, 250, 251)");

    await page.getByRole("button", { name: "Settings" }).hover();
    await page.getByRole("tooltip").waitFor();
    await page.screenshot({ path: artifactPath(`primitives-${scheme}.png`), fullPage: true });

    await page.getByRole("button", { name: "Open dialog" }).click();
    const dialog = page.getByRole("dialog", { name: "Rename agent" });
    await dialog.waitFor();
    await page.waitForTimeout(250);
    await page.screenshot({ path: artifactPath(`primitives-modal-${scheme}.png`) });
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
  } finally {
    await browser.close();
  }
});
