// The platform requests each test page has out, so a test that moves the
// page's clock can first wait for those the stand-in is answering.
import { inject } from "vitest";
import type { Page, Request } from "playwright-core";
import type { LogEntry } from "../../tools/fake-platform/index.js";

const out = new WeakMap<Page, Set<Request>>();

/** Starts counting the page's requests; called for every page a test gets. */
export function trackRequests(page: Page): void {
  if (out.has(page)) return;
  const requests = new Set<Request>();
  out.set(page, requests);
  page.on("request", (request) => requests.add(request));
  const settle = (request: Request) => requests.delete(request);
  page.on("requestfinished", settle);
  page.on("requestfailed", settle);
  page.on("close", () => requests.clear());
}

const key = (method: string, path: string) => `${method} ${path}`;

/**
 * How many of the page's platform requests are out and not kept back on
 * purpose by one of the stand-in's faults: on their way, or being answered.
 */
export async function requestsRunning(page: Page): Promise<number> {
  const port = String(inject("platformPort"));
  const urls = [...(out.get(page) ?? [])].map((request) => ({ method: request.method(), url: new URL(request.url()) }));
  const mine = urls.filter(({ url }) => url.port === port).map(({ method, url }) => key(method, url.pathname));
  if (mine.length === 0) return 0;
  const res = await fetch(`http://127.0.0.1:${port}/__control/log`);
  if (!res.ok) throw new Error(`the stand-in's log answered ${res.status}`);
  const stalled = new Map<string, number>();
  for (const entry of ((await res.json()) as { data: LogEntry[] }).data) {
    if (entry.endTick !== null || !entry.stalled) continue;
    const k = key(entry.method, entry.path);
    stalled.set(k, (stalled.get(k) ?? 0) + 1);
  }
  let running = 0;
  for (const k of mine) {
    const left = stalled.get(k) ?? 0;
    if (left > 0) stalled.set(k, left - 1);
    else running += 1;
  }
  return running;
}
