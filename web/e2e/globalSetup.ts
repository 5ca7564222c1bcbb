import { rmSync } from "node:fs";
import type { TestProject } from "vitest/node";
import { buildForTests } from "./build";

declare module "vitest" {
  export interface ProvidedContext {
    /** The test build's output directory. */
    webDist: string;
    /** The loopback port every endpoint of the test build points at. */
    platformPort: number;
  }
}

// One build for the whole run; ZELM_E2E_DIST and ZELM_E2E_PLATFORM_PORT reuse
// an earlier one.
export default async function setup(project: TestProject) {
  const reuse = process.env.ZELM_E2E_DIST;
  if (reuse) {
    project.provide("webDist", reuse);
    project.provide("platformPort", Number(process.env.ZELM_E2E_PLATFORM_PORT ?? 0));
    return;
  }
  const build = await buildForTests();
  project.provide("webDist", build.distDir);
  project.provide("platformPort", build.platformPort);
  return () => rmSync(build.workDir, { recursive: true, force: true });
}
