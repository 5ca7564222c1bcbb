// Runs the platform stand-in as its own Node process: its route modules are
// found on disk at start-up, which the test runner's module loader does not
// allow in-process.
import { spawn } from "node:child_process";
import { once } from "node:events";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const SERVER = join(dirname(fileURLToPath(import.meta.url)), "../../../tools/fake-platform/server.js");

export interface StandInProcess {
  url: string;
  /** Every state slice back to its seed. */
  reset(): Promise<void>;
  stop(): Promise<void>;
}

export async function startStandInProcess(): Promise<StandInProcess> {
  const child = spawn(process.execPath, [SERVER, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  let output = "";
  child.stdout!.setEncoding("utf8");
  for await (const chunk of child.stdout!) {
    output += chunk;
    const match = /^listening (\d+)$/m.exec(output);
    if (!match) continue;
    child.stdout!.resume();
    const url = `http://127.0.0.1:${match[1]}`;
    return {
      url,
      async reset() {
        await fetch(`${url}/__control/reset`, { method: "POST" });
      },
      async stop() {
        if (child.exitCode !== null) return;
        child.kill("SIGTERM");
        await once(child, "exit");
      },
    };
  }
  throw new Error(`the stand-in exited before listening: ${output}`);
}
