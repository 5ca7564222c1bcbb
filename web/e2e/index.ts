// Shared harness of the browser tests (*.e2e.test.ts, run by vitest.e2e.config.ts):
//   const web = useWebUi();                       // test build on loopback + Chromium
//   await web.withPage({ fakeHost: true }, async (page) => { await page.goto(web.origin + "/"); ... });
//   const platform = await startFakePlatform({ port: inject("platformPort") });
// Every endpoint of the test build points at http://127.0.0.1:<platformPort>.
export { fakeHostInitScript, CHROMIUM, type PageOptions, type TestBrowser } from "./browser";
export { artifactPath, REPO_DIR, WEB_DIR } from "./paths";
export { startStaticServer, type StaticServer } from "./server";
export { buildForTests, freePort, runViteBuild, testSettingsOverlay, untilMarked } from "./build";
export { useWebUi, type WebUiHarness } from "./harness";
export { axeFindings, axeViolations, runAxe, type AxeFinding, type AxeViolation } from "./axe";
export { platformControl, type PlatformControl } from "./platformControl";
export { answerWithOther, standInAnswer, usePlatformStandIn } from "./platform";
export { DOUBLE_PRESS_GAPS_MS, pressTwice } from "./doublePress";
export { animationsDone, entered, framesDrawn, scrollSettled } from "./settle";
export { allowHeldRenders, holdRenders, releaseRenders } from "./heldRenders";
export { allowHeldFrames, holdFrames, releaseFrames } from "./heldFrames";
export { openSignedIn, signIn } from "./session";
export { advanceClockUntil } from "./clockSteps";
export { answerDiscardQuestion, discardQuestion, typeAtEnd } from "./unsavedEdits";
