// Steps the Connections browser tests share: the stand-in's control endpoint
// and the way to the page.
import type { Page } from "playwright-core";
import { entered, openSignedIn, platformControl, usePlatformStandIn } from "../../e2e";

export interface LoggedRequest {
  method: string;
  path: string;
  query: string;
  body: unknown;
}

/** The stand-in for the calling test file, driven through its control endpoint. */
export function useStandIn() {
  const standIn = usePlatformStandIn();
  const control = platformControl(() => standIn.platform.url);
  /** The requests of one method and path the stand-in received since its reset. */
  const requests = async (method: string, path: string) =>
    (await control<LoggedRequest[]>("GET", "/__control/log")).filter((r) => r.method === method && r.path === path);
  return { control, requests };
}

export const dialog = (page: Page) => page.getByRole("dialog");
export const card = (page: Page, name: string) => page.getByRole("article", { name });

/** Signs in and follows the sidebar to Connections. */
export async function signInToConnections(page: Page, origin: string) {
  await openSignedIn(page, origin);
  await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Connections" }).click();
}

/** Waits for the list of connections and for its cards to have slid into place, so a press on one lands where it aims. */
export const cardsEntered = (page: Page) => entered(card(page, "GitHub"));

/** Signs in, follows the sidebar to Connections and waits for its cards to have come in. */
export async function openConnections(page: Page, origin: string) {
  await signInToConnections(page, origin);
  await cardsEntered(page);
}
