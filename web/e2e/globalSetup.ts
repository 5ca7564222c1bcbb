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

// One build for the whole run; ZELM_E2E_DIST and
// ZELM_E2E_PLATFORM_PORT reuse an earlier build.
export default async function setup(project: TestProject) {
  const reuse = process.env.ZELM_E2E_DIST;
  const build = reuse ? undefined : await buildForTests();
  project.provide("webDist", build?.distDir ?? reuse!);
  project.provide("platformPort", build?.platformPort ?? Number(process.env.ZELM_E2E_PLATFORM_PORT ?? 0));
  return async () => {
    if (build) rmSync(build.workDir, { recursive: true, force: true });
  };
}
