// Builds the web UI the way browser tests need it: every endpoint pointed at a
// loopback port, no crash-report or analytics key, the in-memory auth service
// and the primitives gallery page.
import { spawn } from "node:child_process";
import { cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { WEB_DIR } from "./paths";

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

export function testSettingsOverlay(platformPort: number): Record<string, string> {
  const origin = `http://127.0.0.1:${platformPort}`;
  return {
    apiUrl: origin,
    chatServiceUrl: `ws://127.0.0.1:${platformPort}`,
    voiceServiceUrl: origin,
    dashboardUrl: `${origin}/dashboard`,
    consoleDomain: `127.0.0.1:${platformPort}`,
    sentryDsn: "",
    analyticsKey: "",
    analyticsHost: `${origin}/analytics`,
  };
}

export function runViteBuild(env: Record<string, string>): Promise<void> {
  return new Promise((done, fail) => {
    const child = spawn(process.execPath, [resolve(WEB_DIR, "node_modules/vite/bin/vite.js"), "build", "--logLevel", "warn"], {
      cwd: WEB_DIR,
      env: { ...process.env, ...env },
      stdio: ["ignore", "inherit", "inherit"],
    });
    child.once("error", fail);
    child.once("exit", (code) => (code === 0 ? done() : fail(new Error(`vite build exited with ${code}`))));
  });
}

export interface TestBuild {
  /** Holds the settings overlay and the build; removed after the run. */
  workDir: string;
  distDir: string;
  platformPort: number;
}

// A build made for this port stands for any other: only the settings name a
// port, and each part of a run writes its own into a copy.
const PORT_STAND_IN = 65535;
const PORT_STAND_IN_PATTERN = new RegExp(`127\\.0\\.0\\.1:${PORT_STAND_IN}(?!\\d)`, "g");
const TEXT_FILES = /\.(html|js|css|json)$/;

async function viteBuildFor(platformPort: number, work: string): Promise<string> {
  const overlay = join(work, "settings.json");
  writeFileSync(overlay, JSON.stringify(testSettingsOverlay(platformPort), null, 2));
  const distDir = join(work, "dist");
  // The runner's NODE_ENV ("test") would give the build React's development
  // runtime; the tests drive what users run.
  await runViteBuild({ ZELM_TEST_BUILD: "1", ZELM_BUILD_SETTINGS_OVERLAY: overlay, ZELM_WEB_OUT_DIR: distDir, NODE_ENV: "production" });
  return distDir;
}

/**
 * The test build for a free port. With ZELM_E2E_SHARED_BUILD naming a folder
 * the parts of a run share, the first part to get there builds once into it
 * and every part copies that build with its own port.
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
  const ready = join(folder, "ready");
  let builder = true;
  try {
    mkdirSync(join(folder, "building"));
  } catch {
    builder = false;
  }
  if (!builder) {
    await untilMarked(ready, "the shared test build");
    return join(folder, "dist");
  }
  try {
    await viteBuildFor(PORT_STAND_IN, folder);
    writeFileSync(ready, "");
  } catch (error) {
    writeFileSync(`${ready}.failed`, String(error));
    throw error;
  }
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
