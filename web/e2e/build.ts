// Builds the web UI the way browser tests need it: every endpoint pointed at a
// loopback port, no crash-report or analytics key, the in-memory auth service
// and the primitives gallery page.
import { cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { makeSharedBuild, PORT_STAND_IN, viteBuildFor } from "./testBuild.mjs";

export { runViteBuild, testSettingsOverlay } from "./testBuild.mjs";

export function freePort(): Promise<number> {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      const port = typeof address === "object" && address ? address.port : 0;
      server.close(() => resolvePort(port));
    });
  });
}

export interface TestBuild {
  /** Holds the settings overlay and the build; removed after the run. */
  workDir: string;
  distDir: string;
  platformPort: number;
}

// A build made for the stand-in port stands for any other: only the settings
// name a port, and each part of a run writes its own into a copy.
const PORT_STAND_IN_PATTERN = new RegExp(`127\\.0\\.0\\.1:${PORT_STAND_IN}(?!\\d)`, "g");
const TEXT_FILES = /\.(html|js|css|json)$/;

/**
 * The test build for a free port. With ZELM_E2E_SHARED_BUILD naming a folder
 * the parts of a run share, the first to get there (a part, or the test
 * command ahead of them) builds once into it and every part copies that build
 * with its own port.
 */
export async function buildForTests(): Promise<TestBuild> {
  const platformPort = await freePort();
  const work = mkdtempSync(join(tmpdir(), "zelm-web-e2e-"));
  const shared = process.env.ZELM_E2E_SHARED_BUILD;
  if (!shared) return { workDir: work, distDir: await viteBuildFor(platformPort, work), platformPort };
  const distDir = join(work, "dist");
  copyWithPort(await sharedBuild(shared), distDir, platformPort);
  return { workDir: work, distDir, platformPort };
}

async function sharedBuild(folder: string): Promise<string> {
  if (!(await makeSharedBuild(folder))) await untilMarked(join(folder, "ready"), "the shared test build");
  return join(folder, "dist");
}

/**
 * Waits until another process has made something and written the file
 * `ready`, or failed to and written `ready` + ".failed".
 */
export async function untilMarked(ready: string, what: string): Promise<void> {
  while (!existsSync(ready)) {
    if (existsSync(`${ready}.failed`)) throw new Error(`${what} failed: ${readFileSync(`${ready}.failed`, "utf8")}`);
    await new Promise((r) => setTimeout(r, 250));
  }
}

function copyWithPort(from: string, to: string, port: number): void {
  cpSync(from, to, { recursive: true });
  for (const entry of readdirSync(to, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile() || !TEXT_FILES.test(entry.name)) continue;
    const path = join(entry.parentPath, entry.name);
    const text = readFileSync(path, "utf8");
    const moved = text.replace(PORT_STAND_IN_PATTERN, `127.0.0.1:${port}`);
    if (moved !== text) writeFileSync(path, moved);
  }
}
