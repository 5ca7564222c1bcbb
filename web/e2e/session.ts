// Signing in to the test build as one of the stand-in's accounts. The first
// sign-in of an account in a test file goes through the form; later ones in
// the same file put the session it left in local storage into the new page's
// storage instead, which spares a pass through the form and a second start of
// the app. Only the session travels: every page still starts with its own
// settings, consent and cached answers.
import type { Page } from "playwright-core";

const DEFAULT_EMAIL = "ada@example.test";
/** The in-memory auth service's record and the fake host's copy of the session. */
const isSessionKey = (key: string) => key === "zelm-auth-standin" || key.startsWith("zelm-fake-host:");
const stored = new Map<string, [string, string][]>();

/** Signs in and waits for the signed-in app's navigation. */
export async function signIn(page: Page, origin: string, email = DEFAULT_EMAIL): Promise<void> {
  await openSignedIn(page, origin, "/", email);
  await page.getByRole("navigation", { name: "Main" }).waitFor();
}

/**
 * Signs in and opens `path`, with `extra` local storage entries written before
 * it; returns without waiting for what the app shows there, which may be a
 * guard's page rather than the app's navigation.
 */
export async function openSignedIn(
  page: Page,
  origin: string,
  path = "/",
  email = DEFAULT_EMAIL,
  extra: Record<string, string> = {},
): Promise<void> {
  const key = `${origin} ${email}`;
  const session = stored.get(key);
  if (session) {
    await putInStorage(page, origin, [...session, ...Object.entries(extra)]);
    await page.goto(origin + path);
    return;
  }
  await page.goto(origin + "/sign-in");
  await page.getByLabel("Email address").fill(email);
  await page.getByLabel("Password").fill("password");
  await page.getByRole("button", { name: "Continue" }).click();
  stored.set(key, await sessionOnceKept(page));
  const entries = Object.entries(extra);
  if (entries.length) await page.evaluate((all) => all.forEach(([k, v]) => localStorage.setItem(k, v)), entries);
  if (path !== "/" || entries.length) await page.goto(origin + path);
}

/** The session's storage entries, once the auth service and any fake host have both stored it. */
async function sessionOnceKept(page: Page): Promise<[string, string][]> {
  await page.waitForFunction(() => {
    const record = JSON.parse(localStorage.getItem("zelm-auth-standin") ?? "null") as { activeSessionId?: string | null } | null;
    if (!record?.activeSessionId) return false;
    return !("__ZELM_FAKE_HOST__" in window) || localStorage.getItem("zelm-fake-host:auth-header") !== null;
  });
  const entries = await page.evaluate(() => Object.entries(localStorage));
  return entries.filter(([key]) => isSessionKey(key));
}

/** Writes `entries` into the origin's storage from an empty page, before the app first starts. */
async function putInStorage(page: Page, origin: string, entries: [string, string][]): Promise<void> {
  const blank = origin + "/__session";
  await page.route(blank, (route) => route.fulfill({ contentType: "text/html", body: "<!doctype html><title>session</title>" }));
  await page.goto(blank);
  await page.evaluate((all) => all.forEach(([key, value]) => localStorage.setItem(key, value)), entries);
  await page.unroute(blank);
}
