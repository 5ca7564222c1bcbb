import { expect, it } from "vitest";
import { animationsDone, artifactPath, useWebUi } from "../e2e";

const web = useWebUi();

it.each(["dark", "light"] as const)("the primitives render in the %s theme (screenshot kept)", async (scheme) => {
  await web.withPage({ colorScheme: scheme, viewport: { width: 1280, height: 1400 } }, async (page) => {
    await page.goto(web.origin + "/e2e/gallery/index.html");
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
    await animationsDone(page.locator("body"));
    await page.screenshot({ path: artifactPath(`primitives-modal-${scheme}.png`) });
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
  });
});

it("strengthens borders and glass under the system's more-contrast preference, in both themes", async () => {
  await web.withPage({ colorScheme: "dark" }, async (page) => {
    await page.goto(web.origin + "/e2e/gallery/index.html");
    await page.getByRole("heading", { name: "Primitives" }).waitFor();
    const tokens = () =>
      page.evaluate(() => {
        const style = getComputedStyle(document.documentElement);
        return ["--theme-border", "--theme-glass-bg", "--theme-text-primary"].map((t) => style.getPropertyValue(t).trim());
      });
    expect(await tokens()).toEqual(["#ffffff14", "#ffffff08", "#ededed"]);
    await page.emulateMedia({ contrast: "more" });
    expect(await tokens()).toEqual(["#ffffff29", "#ffffff14", "#ededed"]);
    await page.keyboard.press("Control+Shift+L");
    expect(await tokens()).toEqual(["#00000029", "#ffffffd9", "#111827"]);
  });
});
