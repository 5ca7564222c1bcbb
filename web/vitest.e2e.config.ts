import { defineConfig } from "vitest/config";
import { TEST_WAIT_MS } from "./testWaits";

export default defineConfig({
  test: {
    environment: "node",
    include: ["**/*.e2e.test.ts"],
    exclude: ["**/node_modules/**", "dist/**"],
    globalSetup: ["./e2e/globalSetup.ts"],
    testTimeout: 120_000,
    hookTimeout: 300_000,
    pool: "forks",
    // The files run one after another in one process, which keeps its
    // modules and its Chromium from file to file: each test file sets up and
    // ends what it uses (its stand-in, its static server, its pages).
    isolate: false,
    fileParallelism: false,
    maxWorkers: 1,
    // A loaded machine may take seconds to show what a test waits for.
    expect: { poll: { timeout: TEST_WAIT_MS } },
  },
});
