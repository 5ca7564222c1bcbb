import { afterAll, beforeAll, inject } from "vitest";
import type { Page } from "playwright-core";
import { sharedBrowser, type PageOptions, type TestBrowser } from "./browser";
import { startStaticServer, type StaticServer } from "./server";

export interface WebUiHarness {
  /** Origin of the test build served on loopback. */
  readonly origin: string;
  readonly browser: TestBrowser;
  /** Runs `fn` on a fresh page and closes its context afterwards. */
  withPage<T>(options: PageOptions, fn: (page: Page) => Promise<T>): Promise<T>;
}

/**
 * Serves the test build for the calling test file and gives it the test
 * process's Chromium; the server and the file's pages end after its last test.
 */
export function useWebUi(): WebUiHarness {
  let server: StaticServer | undefined;
  let browser: TestBrowser | undefined;
  beforeAll(async () => {
    [server, browser] = await Promise.all([startStaticServer(inject("webDist")), sharedBrowser()]);
  });
  afterAll(async () => {
    await browser?.closePages();
    await server?.close();
  });
  return {
    get origin() {
      return server!.origin;
    },
    get browser() {
      return browser!;
    },
    async withPage(options, fn) {
      const page = await browser!.newPage(options);
      try {
        return await fn(page);
      } finally {
        await browser!.closePage(page);
      }
    },
  };
}
