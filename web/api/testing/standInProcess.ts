import { spawn, type ChildProcess } from "node:child_process";
import { once } from "node:events";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const SERVER = join(dirname(fileURLToPath(import.meta.url)), "../../../tools/fake-platform/server.js");

export interface StandInProcess {
  url: string;
  child: ChildProcess;
  /** POST (or the given method) to the stand-in's control endpoint; the `data` of its answer. */
  control(path: string, init?: { method?: string; body?: unknown }): Promise<any>;
  stop(): Promise<void>;
}

/**
 * Starts the stand-in as its own Node process on a free loopback port: the
 * test runner's module loader cannot find its route folder in-process.
 */
export async function startStandIn(): Promise<StandInProcess> {
  const child = spawn(process.execPath, [SERVER, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  let output = "";
  child.stdout!.setEncoding("utf8");
  for await (const chunk of child.stdout!) {
    output += chunk;
    const match = /^listening (\d+)$/m.exec(output);
    if (!match) continue;
    const url = `http://127.0.0.1:${match[1]}`;
    return {
      url,
      child,
      async control(path, { method = "POST", body } = {}) {
        const response = await fetch(`${url}/__control/${path}`, {
          method,
          headers: { "Content-Type": "application/json" },
          body: body === undefined ? undefined : JSON.stringify(body),
        });
        return response.status === 204 ? null : (await response.json()).data;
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
