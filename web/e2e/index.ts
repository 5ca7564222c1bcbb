// Shared harness of the browser tests (*.e2e.test.ts, run by vitest.e2e.config.ts):
//   const server = await startStaticServer(inject("webDist"));
//   const browser = await launchBrowser();
//   const page = await browser.newPage({ fakeHost: true, colorScheme: "light" });
//   const platform = await startFakePlatform({ port: inject("platformPort") });
export { launchBrowser, fakeHostInitScript, CHROMIUM, type PageOptions, type TestBrowser } from "./browser";
export { artifactPath, REPO_DIR, WEB_DIR } from "./paths";
export { startStaticServer, type StaticServer } from "./server";
export { buildForTests, freePort, runViteBuild, testSettingsOverlay } from "./build";
