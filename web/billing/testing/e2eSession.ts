// Sign-in and the platform stand-in, shared by the billing browser tests.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, beforeEach, inject } from "vitest";
import { startFakePlatform, type FakePlatform } from "../../../tools/fake-platform/index.js";

export async function signIn(page: Page, origin: string) {
  await page.goto(origin + "/sign-in");
  await page.getByLabel("Email address").fill("ada@example.test");
  await page.getByLabel("Password").fill("password");
  await page.getByRole("button", { name: "Continue" }).click();
}

export const appShown = (page: Page) => page.getByRole("navigation", { name: "Main" }).waitFor();

/** Sends the window a focus event, as the desktop does when the user comes back to it. */
export const focusWindow = (page: Page) => page.evaluate(() => window.dispatchEvent(new Event("focus")));

/** The platform stand-in on the port the test build points at, reset before each test. */
export function useStandIn(): { readonly platform: FakePlatform } {
  let platform: FakePlatform | undefined;
  beforeAll(async () => {
    platform = await startFakePlatform({ port: inject("platformPort") });
  });
  afterAll(() => platform?.close());
  beforeEach(() => platform!.state.reset());
  return {
    get platform() {
      return platform!;
    },
  };
}
