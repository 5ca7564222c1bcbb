// Sign-in and window focus, shared by the billing browser tests.
import type { Page } from "playwright-core";

export async function signIn(page: Page, origin: string) {
  await page.goto(origin + "/sign-in");
  await page.getByLabel("Email address").fill("ada@example.test");
  await page.getByLabel("Password").fill("password");
  await page.getByRole("button", { name: "Continue" }).click();
}

export const appShown = (page: Page) => page.getByRole("navigation", { name: "Main" }).waitFor();

/** Sends the window a focus event, as the desktop does when the user comes back to it. */
export const focusWindow = (page: Page) => page.evaluate(() => window.dispatchEvent(new Event("focus")));
