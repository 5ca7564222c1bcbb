// Signing in to the test build as one of the stand-in's accounts.
import type { Page } from "playwright-core";

export async function signIn(page: Page, origin: string, email = "ada@example.test"): Promise<void> {
  await page.goto(origin + "/sign-in");
  await page.getByLabel("Email address").fill(email);
  await page.getByLabel("Password").fill("password");
  await page.getByRole("button", { name: "Continue" }).click();
  await page.getByRole("navigation", { name: "Main" }).waitFor();
}
