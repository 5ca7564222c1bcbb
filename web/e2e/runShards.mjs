// Runs every browser test in parts at once, each with its own platform port,
// browser and copy of one test build (made by the first part to start): the
// tests mostly wait on the browser and the stand-in, so two parts share even a
// two-core machine well, and a part per two cores (up to four) uses a larger
// one; ZELM_E2E_SHARDS overrides. The files are dealt out by how long each
// took in a full run (e2e/fileTimes.json; a file not listed there counts as
// the middle one), longest first, each to the part with the least so far, so
// that the parts end together. Each part's report is printed whole when it
// ends. The release build that bundle.e2e.test.ts inspects is made once,
// while the parts start, and handed to them in ZELM_RELEASE_DIST (unless that
// names one already). The test build is made by the first part to start,
// unless ZELM_E2E_SHARED_BUILD names a folder that has it (or will have it:
// see e2e/testBuild.mjs).
//   node e2e/runShards.mjs [vitest options...] [file filters...]
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { availableParallelism, tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { dealFiles } from "./dealFiles.mjs";
import { runViteBuild } from "./testBuild.mjs";

const webDir = join(dirname(fileURLToPath(import.meta.url)), "..");
// availableParallelism() counts only the cores the process may run on, so a
// run pinned with taskset sees its own share of the machine.
const shards = Number(process.env.ZELM_E2E_SHARDS ?? Math.min(4, Math.max(2, Math.floor(availableParallelism() / 2))));
const vitest = join(webDir, "node_modules/vitest/vitest.mjs");
// Vitest's options go to every part, the value after one that takes it too;
// the other words filter the files.
const TAKES_VALUE = new Set(["-t", "--testNamePattern", "--reporter", "--outputFile", "--retry", "--bail"]);
const filters = [];
const options = [];
for (let i = 2; i < process.argv.length; i++) {
  const arg = process.argv[i];
  if (!arg.startsWith("-")) filters.push(arg);
  else if (TAKES_VALUE.has(arg) && i + 1 < process.argv.length) options.push(arg, process.argv[++i]);
  else options.push(arg);
}

/** The browser test files a filter names (all without one), as paths from web/. */
function testFiles() {
  const found = [];
  const walk = (dir) => {
    for (const entry of readdirSync(join(webDir, dir), { withFileTypes: true })) {
      const path = dir ? `${dir}/${entry.name}` : entry.name;
      if (entry.isDirectory() && entry.name !== "node_modules" && entry.name !== "dist" && !entry.name.startsWith(".")) walk(path);
      else if (entry.isFile() && entry.name.endsWith(".e2e.test.ts")) found.push(path);
    }
  };
  walk("");
  return filters.length ? found.filter((path) => filters.some((f) => path.includes(f))) : found;
}

function buildRelease(outDir) {
  return runViteBuild({ ZELM_WEB_OUT_DIR: outDir, ZELM_TEST_BUILD: "", ZELM_BUILD_SETTINGS_OVERLAY: "" }).then(
    () => true,
    () => false,
  );
}

// Dealt before anything starts, so a filter that matches nothing leaves no
// build running and no folder behind.
const times = JSON.parse(readFileSync(join(webDir, "e2e/fileTimes.json"), "utf8"));
const parts = dealFiles(testFiles(), times, shards);
if (parts.length === 0) {
  console.log("=== browser tests: no file matches " + filters.join(" "));
  process.exit(1);
}

// The release build is made beside the parts' test build; bundle.e2e.test.ts
// waits for the file ZELM_RELEASE_READY names (or its ".failed" twin).
let releaseWork;
let releaseBuilt = Promise.resolve(true);
if (!process.env.ZELM_RELEASE_DIST && (filters.length === 0 || filters.some((f) => "bundle.e2e.test.ts".includes(f)))) {
  releaseWork = mkdtempSync(join(tmpdir(), "zelm-web-release-"));
  const dist = join(releaseWork, "dist");
  const ready = join(releaseWork, "ready");
  process.env.ZELM_RELEASE_DIST = dist;
  process.env.ZELM_RELEASE_READY = ready;
  releaseBuilt = buildRelease(dist).then((built) => {
    writeFileSync(built ? ready : `${ready}.failed`, built ? "" : "vite build failed");
    return built;
  });
}

// Where the parts find the one test build (see buildForTests).
const sharedBuildGiven = process.env.ZELM_E2E_SHARED_BUILD;
const sharedBuild = sharedBuildGiven ?? mkdtempSync(join(tmpdir(), "zelm-web-e2e-shared-"));
process.env.ZELM_E2E_SHARED_BUILD = sharedBuild;

function runShard(index, files) {
  return new Promise((resolve) => {
    // A whole path names one file: vitest matches a filter anywhere in a path.
    const args = [vitest, "run", "--config", "vitest.e2e.config.ts", ...options, ...files.map((file) => join(webDir, file))];
    const child = spawn(process.execPath, args, { cwd: webDir, env: process.env, stdio: ["ignore", "pipe", "pipe"] });
    let output = "";
    child.stdout.on("data", (chunk) => (output += chunk));
    child.stderr.on("data", (chunk) => (output += chunk));
    child.once("error", (error) => resolve({ index, code: 1, output: output + String(error) }));
    child.once("exit", (code, signal) => {
      // A part that ended before the shared build was made may have been the
      // one making it: the parts waiting for it stop waiting.
      const ready = join(sharedBuild, "ready");
      if (!existsSync(ready) && !existsSync(`${ready}.failed`)) writeFileSync(`${ready}.failed`, `part ${index} ended (${signal ?? `exit ${code}`}) before the shared test build was made`);
      resolve({ index, code: code ?? (signal ? 1 : 0), output });
    });
  });
}

const pending = parts.map((files, i) => runShard(i + 1, files));
let failed = 0;
for (const run of pending) {
  const { index, code, output } = await run;
  console.log(`=== browser tests, part ${index} of ${parts.length}: ${code === 0 ? "passed" : `failed (exit ${code})`}`);
  process.stdout.write(output);
  if (code !== 0) failed += 1;
}
if (!(await releaseBuilt)) {
  console.log("=== browser tests: the release build failed");
  failed += 1;
}
if (releaseWork) rmSync(releaseWork, { recursive: true, force: true });
if (!sharedBuildGiven) rmSync(sharedBuild, { recursive: true, force: true });
process.exit(failed ? 1 : 0);
