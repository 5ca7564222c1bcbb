// Builds the web UI the way browser tests need it: every endpoint pointed at a
// loopback port, no crash-report or analytics key, the in-memory auth service
// and the primitives gallery page.
import { spawn } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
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

export async function buildForTests(): Promise<TestBuild> {
  const platformPort = await freePort();
  const work = mkdtempSync(join(tmpdir(), "zelm-web-e2e-"));
  const overlay = join(work, "settings.json");
  writeFileSync(overlay, JSON.stringify(testSettingsOverlay(platformPort), null, 2));
  const distDir = join(work, "dist");
  await runViteBuild({ ZELM_TEST_BUILD: "1", ZELM_BUILD_SETTINGS_OVERLAY: overlay, ZELM_WEB_OUT_DIR: distDir });
  return { workDir: work, distDir, platformPort };
}
