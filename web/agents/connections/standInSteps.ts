// Steps the Connections browser tests share: the stand-in's control endpoint
// and the way to the page.
import { afterAll, beforeAll, beforeEach, inject } from "vitest";
import type { Page } from "playwright-core";
import { startFakePlatform, type FakePlatform } from "../../../tools/fake-platform/index.js";

export interface LoggedRequest {
  method: string;
  path: string;
  query: string;
  body: unknown;
}

/** Starts the stand-in for the calling test file and resets it before each test. */
export function useStandIn() {
  let platform: FakePlatform | undefined;
  beforeAll(async () => {
    platform = await startFakePlatform({ port: inject("platformPort"), quiet: true });
  });
  afterAll(() => platform?.close());
  const steps = standInControl(() => platform!);
  beforeEach(() => steps.control("POST", "/__control/reset"));
  return steps;
}

function standInControl(platform: () => FakePlatform) {
  async function control<T = unknown>(method: string, path: string, body?: unknown): Promise<T> {
    const res = await fetch(platform().url + path, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!res.ok) throw new Error(`${method} ${path} answered ${res.status}`);
    return res.status === 204 ? (undefined as T) : ((await res.json()) as { data: T }).data;
  }
  /** The requests of one method and path the stand-in received since its reset. */
  const requests = async (method: string, path: string) =>
    (await control<LoggedRequest[]>("GET", "/__control/log")).filter((r) => r.method === method && r.path === path);
  return { control, requests };
}

export const dialog = (page: Page) => page.getByRole("dialog");
export const card = (page: Page, name: string) => page.getByRole("article", { name });

/** Signs in through the form and follows the sidebar to Connections. */
export async function signInToConnections(page: Page, origin: string) {
  await page.goto(origin + "/sign-in");
  await page.getByLabel("Email address").fill("ada@example.test");
  await page.getByLabel("Password").fill("password");
  await page.getByRole("button", { name: "Continue" }).click();
  await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Connections" }).click();
}
