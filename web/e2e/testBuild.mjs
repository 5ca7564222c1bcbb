// The browser tests' build of the web UI, made once for a run: every endpoint
// names one stand-in port, which each part of the run replaces with its own in
// a copy. Shared by the test processes and by the test command, which makes it
// beside the host tests:
//   node e2e/testBuild.mjs DIR      makes the build in DIR (see makeSharedBuild)
import { spawn } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const WEB_DIR = resolve(dirname(fileURLToPath(import.meta.url)), "..");

/** The port a shared build names, for each part to replace with its own. */
export const PORT_STAND_IN = 65535;

/** The build settings that point every endpoint at the stand-in on `platformPort`. */
export function testSettingsOverlay(platformPort) {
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

/** Runs `vite build` with `env` added to this process's environment. */
export function runViteBuild(env) {
  return new Promise((done, fail) => {
    const child = spawn(process.execPath, [join(WEB_DIR, "node_modules/vite/bin/vite.js"), "build", "--logLevel", "warn"], {
      cwd: WEB_DIR,
      env: { ...process.env, ...env },
      stdio: ["ignore", "inherit", "inherit"],
    });
    child.once("error", fail);
    child.once("exit", (code) => (code === 0 ? done() : fail(new Error(`vite build exited with ${code}`))));
  });
}

/** Builds the test build for `platformPort` into `work`/dist; returns that folder. */
export async function viteBuildFor(platformPort, work) {
  const overlay = join(work, "settings.json");
  writeFileSync(overlay, JSON.stringify(testSettingsOverlay(platformPort), null, 2));
  const distDir = join(work, "dist");
  // The runner's NODE_ENV ("test") would give the build React's development
  // runtime; the tests drive what users run.
  await runViteBuild({ ZELM_TEST_BUILD: "1", ZELM_BUILD_SETTINGS_OVERLAY: overlay, ZELM_WEB_OUT_DIR: distDir, NODE_ENV: "production" });
  return distDir;
}

/**
 * Makes the shared build in `folder` unless another process has taken that
 * on (it made `folder`/building first); returns whether this one made it.
 * The maker writes `folder`/ready when the build is there, or ready.failed.
 */
export async function makeSharedBuild(folder) {
  try {
    mkdirSync(join(folder, "building"));
  } catch {
    return false;
  }
  const ready = join(folder, "ready");
  try {
    await viteBuildFor(PORT_STAND_IN, folder);
    writeFileSync(ready, "");
  } catch (error) {
    writeFileSync(`${ready}.failed`, String(error));
    throw error;
  }
  return true;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2];
  if (!folder) {
    console.error("usage: node e2e/testBuild.mjs DIR");
    process.exit(2);
  }
  mkdirSync(folder, { recursive: true });
  if (!(await makeSharedBuild(folder))) {
    console.error(`${folder} has a test build made or being made already`);
    process.exit(1);
  }
}
