import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { freePort, REPO_DIR, useWebUi } from "../e2e";

// The README's run command starts the program against the platform stand-in
// through the demo script; its browser mode builds the same web UI, so the
// first thing a newcomer sees can be checked here without the desktop host.
const web = useWebUi();
let demo: ChildProcess | undefined;
let origin = "";
let output = "";
let demoDir = "";

async function serving(url: string, deadline: number): Promise<void> {
  while (Date.now() < deadline) {
    if (demo?.exitCode !== null) throw new Error(`the demo ended early:\n${output}`);
    try {
      if ((await fetch(url)).ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 500));
  }
  throw new Error(`the demo did not serve ${url}:\n${output}`);
}

beforeAll(async () => {
  const port = await freePort();
  origin = `http://127.0.0.1:${port}`;
  // Its own ports and build folder, apart from a demo the user may be running.
  demoDir = mkdtempSync(join(tmpdir(), "zelm-demo-test-"));
  demo = spawn("bash", [join(REPO_DIR, "scripts/demo.sh")], {
    env: { ...process.env, DEMO_UI_PORT: String(port), DEMO_PLATFORM_PORT: String(await freePort()), DEMO_DIR: demoDir },
    stdio: ["ignore", "pipe", "pipe"],
    detached: true,
  });
  demo.stdout!.on("data", (chunk) => (output += chunk));
  demo.stderr!.on("data", (chunk) => (output += chunk));
  await serving(origin + "/", Date.now() + 240_000);
}, 300_000);

afterAll(async () => {
  if (demo && demo.exitCode === null) {
    const ended = new Promise((r) => demo!.once("exit", r));
    process.kill(-demo.pid!, "SIGTERM");
    await ended;
  }
  if (demoDir) rmSync(demoDir, { recursive: true, force: true });
});

describe("the run command's build", () => {
  it("serves the stand-in's sign-in, names the demo accounts, and a demo account reaches Home", async () => {
    expect(output).toContain("ada@example.test");
    await web.withPage({}, async (page) => {
      await page.goto(origin + "/sign-in");
      const accounts = page.getByRole("region", { name: "Demo accounts" });
      expect(await accounts.textContent()).toContain("grace@example.test");
      await page.getByLabel("Email address").fill("grace@example.test");
      await page.getByLabel("Password").fill("password");
      await page.getByRole("button", { name: "Continue" }).click();
      await page.getByRole("navigation", { name: "Main" }).waitFor();
      expect(await page.evaluate(() => location.pathname)).toBe("/");
      await page.getByRole("main").getByRole("heading", { level: 1 }).first().waitFor();
    });
  });
});
