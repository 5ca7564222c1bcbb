// Sign-in and window focus, shared by the billing browser tests.
import type { Page } from "playwright-core";
import { openSignedIn } from "../../e2e/session";

/** Signs in without waiting for the app: a guard may show its own page instead. */
export const signIn = (page: Page, origin: string) => openSignedIn(page, origin);

export const appShown = (page: Page) => page.getByRole("navigation", { name: "Main" }).waitFor();

/** Sends the window a focus event, as the desktop does when the user comes back to it. */
export const focusWindow = (page: Page) => page.evaluate(() => window.dispatchEvent(new Event("focus")));
