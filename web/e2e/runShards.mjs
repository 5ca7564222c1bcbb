// Runs every browser test in two halves at once, each with its own test
// build, platform port and browser: the tests mostly wait on the browser and
// the stand-in, so two halves share the machine well. Each half's report is
// printed whole when it ends.
//   node e2e/runShards.mjs [vitest options...]
import { spawn } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const webDir = join(dirname(fileURLToPath(import.meta.url)), "..");
const shards = Number(process.env.ZELM_E2E_SHARDS ?? 2);
const vitest = join(webDir, "node_modules/vitest/vitest.mjs");

function runShard(index) {
  return new Promise((resolve) => {
    const args = [vitest, "run", "--config", "vitest.e2e.config.ts", `--shard=${index}/${shards}`, ...process.argv.slice(2)];
    const child = spawn(process.execPath, args, { cwd: webDir, env: process.env, stdio: ["ignore", "pipe", "pipe"] });
    let output = "";
    child.stdout.on("data", (chunk) => (output += chunk));
    child.stderr.on("data", (chunk) => (output += chunk));
    child.once("error", (error) => resolve({ index, code: 1, output: output + String(error) }));
    child.once("exit", (code, signal) => resolve({ index, code: code ?? (signal ? 1 : 0), output }));
  });
}

const pending = Array.from({ length: shards }, (_, i) => runShard(i + 1));
let failed = 0;
for (const run of pending) {
  const { index, code, output } = await run;
  console.log(`=== browser tests, part ${index} of ${shards}: ${code === 0 ? "passed" : `failed (exit ${code})`}`);
  process.stdout.write(output);
  if (code !== 0) failed += 1;
}
process.exit(failed ? 1 : 0);
