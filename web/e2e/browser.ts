// Debian's Chromium driven by playwright-core, with a fresh profile per launch.
// Requests that leave loopback are aborted, so no test reaches an outside service.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { buildSync } from "esbuild";
import { chromium, type BrowserContext, type Page } from "playwright-core";
import { WEB_DIR } from "./paths";

export const CHROMIUM = "/usr/bin/chromium";
const ARGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

export interface TestBrowser {
  context: BrowserContext;
  newPage(): Promise<Page>;
  close(): Promise<void>;
}

export interface LaunchOptions {
  colorScheme?: "light" | "dark";
  /** Installs the fake host's IPC global into every page. */
  fakeHost?: boolean;
  viewport?: { width: number; height: number };
}

let fakeHostScript: string | null = null;

/** The fake IPC global as one script that runs before the page's own. */
export function fakeHostInitScript(): string {
  fakeHostScript ??= buildSync({
    entryPoints: [join(WEB_DIR, "native/testing/fakeHostPage.ts")],
    bundle: true,
    format: "iife",
    target: "es2022",
    write: false,
  }).outputFiles[0].text;
  return fakeHostScript;
}

function isLoopback(url: string): boolean {
  const { protocol, hostname } = new URL(url);
  if (protocol === "data:" || protocol === "blob:" || protocol === "about:") return true;
  return hostname === "127.0.0.1" || hostname === "localhost" || hostname === "[::1]";
}

export async function launchBrowser(options: LaunchOptions = {}): Promise<TestBrowser> {
  const profile = mkdtempSync(join(tmpdir(), "zelm-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: ARGS,
    colorScheme: options.colorScheme ?? "dark",
    viewport: options.viewport ?? { width: 1280, height: 900 },
  });
  await context.route("**/*", (route) => (isLoopback(route.request().url()) ? route.continue() : route.abort()));
  if (options.fakeHost) await context.addInitScript({ content: fakeHostInitScript() });
  return {
    context,
    newPage: () => context.newPage(),
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
