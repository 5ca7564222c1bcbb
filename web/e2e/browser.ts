// Debian's Chromium driven by playwright-core.
// Requests that leave loopback fail, so no test reaches an outside service.
import { join } from "node:path";
import { buildSync } from "esbuild";
import { chromium, type Browser, type BrowserContext, type BrowserContextOptions, type Page } from "playwright-core";
import { trackRequests } from "./pageRequests";
import { WEB_DIR } from "./paths";

export const CHROMIUM = "/usr/bin/chromium";
// Playwright turns these features off with a switch of its own, which a second
// --disable-features would replace, so they are named again beside ours.
const PLAYWRIGHT_DISABLED_FEATURES = [
  "AvoidUnnecessaryBeforeUnloadCheckSync",
  "DestroyProfileOnBrowserClose",
  "HttpsUpgrades",
  "HttpsFirstBalancedModeAutoEnable",
  "LensOverlay",
  "MediaRouter",
  "PaintHolding",
  "SuppressFullscreenFromUnfocusedView",
  "ThirdPartyStoragePartitioning",
  "AvoidCorsURLLoaderRestartOnRedirect",
  "OptimizationHints",
  "NetworkTimeServiceQuerying",
  "AimEnabled",
  "PreconnectToSearch",
];
// The address bar's pop-up, a page of its own that the browser would start
// for every context and no test looks at.
const UNUSED_BROWSER_PAGES = ["WebUIOmniboxPopup", "WebUIOmniboxAimPopup", "WebUIOmniboxFullPopup", "PreloadTopChromeWebUI"];
const ARGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  // A generated tone as the microphone, granted without a prompt, and audio
  // contexts that run without a click first.
  "--use-fake-device-for-media-stream",
  "--use-fake-ui-for-media-stream",
  "--autoplay-policy=no-user-gesture-required",
  // Every address but loopback goes to a closed port and fails, so no test
  // reaches an outside service; loopback bypasses any proxy by default.
  "--proxy-server=http://127.0.0.1:9",
  `--disable-features=${[...PLAYWRIGHT_DISABLED_FEATURES, ...UNUSED_BROWSER_PAGES].join(",")}`,
];

export interface PageOptions {
  colorScheme?: "light" | "dark";
  /** Installs the fake host's IPC global into every document of the page. */
  fakeHost?: boolean;
  viewport?: { width: number; height: number };
  /**
   * The analytics choice the page starts with, unless one is stored already;
   * "unknown" leaves storage alone so the consent banner shows. Default
   * "denied", so the banner never covers what a test clicks.
   */
  analyticsConsent?: "granted" | "denied" | "unknown";
}

// Without a GPU the browser draws every frame in software, in the renderer and
// again in the compositor of its GPU process. Effects no test looks at made
// most of that work:
// - a dialog's blurred backdrop, for which every frame while a dialog is open
//   reads back and blurs the window (a tenth of a second of a core a frame);
// - a focused field's caret, whose blinks are two frames a second for as long
//   as it has the focus;
// - transitions, a frame for every sixtieth of a second they run: each press
//   moves the pointer over buttons that fade their colour, and each dialog
//   fades and scales in and out;
// - spinners, pulsing placeholders and skeleton shimmers, endless while a
//   request is held open, which many tests do on purpose.
// Test pages draw none of these: the backdrop stays sharp, its element keeping
// the containing block and stacking context the filter gave it, the caret
// stays lit, a transition jumps straight to where it ends, and an
// endless loading animation stands still where it began (still there for a
// test to find, and still listed by the document as endless). Animations that
// end, and the presence dot, which is meant to move while nothing loads, still
// run. A screenshot shows the page as users see it.
const LIGHT_FRAMES = `[class*="backdrop-blur"] { backdrop-filter: none !important; will-change: backdrop-filter; }
*, ::before, ::after { caret-animation: manual !important; transition-duration: 0s !important; transition-delay: 0s !important; }
.animate-spin, .animate-pulse, .animate-shimmer, .chat-spin, .chat-reading-dot, .chat-streaming-caret { animation-play-state: paused !important; }`;
// A test page is drawn at half a device pixel per CSS pixel: the page lays
// out as at any density (its layout is in CSS pixels, and no test reads a
// pixel), while the renderer rasters and the compositor draws a quarter of
// the pixels, which was a sixth of a test's processor time. Screenshots are
// taken at one device pixel per CSS pixel, as sharp as users see the page.
const TEST_PAGE_DENSITY = 0.5;
// Whatever the filter would change once it is back, it changes at once.
const AS_DRAWN_FOR_USERS = `[class*="backdrop-blur"] { transition-property: none !important; }`;
const LIGHT_FRAMES_KEY = "__zelmLightFrames";

function lightFramesInitScript(): string {
  return `(() => {
    const sheet = new CSSStyleSheet();
    sheet.replaceSync(${JSON.stringify(LIGHT_FRAMES)});
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
    Object.defineProperty(window, ${JSON.stringify(LIGHT_FRAMES_KEY)}, { value: sheet });
  })();`;
}

/** What every test page gets: its requests counted, screenshots as users see it. */
function prepare(page: Page): void {
  trackRequests(page);
  screenshotsAsDrawnForUsers(page);
}

/** Lets `page.screenshot` take the page with what `LIGHT_FRAMES` leaves out. */
function screenshotsAsDrawnForUsers(page: Page): void {
  const take = page.screenshot.bind(page);
  const light = (on: boolean) =>
    page
      .evaluate(
        ({ key, css }) => (window as unknown as Record<string, CSSStyleSheet | undefined>)[key]?.replaceSync(css),
        { key: LIGHT_FRAMES_KEY, css: on ? LIGHT_FRAMES : AS_DRAWN_FOR_USERS },
      )
      .catch(() => {});
  page.screenshot = async (options) => {
    await light(false);
    try {
      // Drawn again at the density users have, whatever the page's own.
      return await take({ scale: "css", ...options });
    } finally {
      await light(true);
    }
  };
}

function consentInitScript(choice: "granted" | "denied"): string {
  return `try { if (localStorage.getItem("zelm-analytics-consent") === null) localStorage.setItem("zelm-analytics-consent", ${JSON.stringify(choice)}); } catch {}`;
}

export interface TestBrowser {
  /** A page in a context of its own: fresh storage, its own colour scheme. */
  newPage(options?: PageOptions): Promise<Page>;
  /** Ends the page's context (or hands it back, wiped, for the next page). */
  closePage(page: Page): Promise<void>;
  /** Ends every page a test file left open, so none outlives the file. */
  closePages(): Promise<void>;
}

let fakeHostScript: string | null = null;

/** The fake IPC global as one script that runs before the page's own. */
export function fakeHostInitScript(): string {
  fakeHostScript ??= buildSync({
    entryPoints: [join(WEB_DIR, "native/testing/fakeHostPage.ts")],
    bundle: true,
    format: "iife",
    target: "es2022",
    write: false,
  }).outputFiles[0].text;
  return fakeHostScript;
}

// One Chromium for the test process, started by its first test file and kept
// by those after it (the browser tests share a process): starting one costs
// seconds on a busy machine, and every page gets a context of its own anyway.
// Driving it from this process, not through a server elsewhere, spares a
// second hop for every message between the test and the page.
let processBrowser: Promise<TestBrowser> | undefined;

/** The test process's Chromium; its contexts a test file leaves open end with that file. */
export function sharedBrowser(): Promise<TestBrowser> {
  processBrowser ??= launchBrowser().catch((error: unknown) => {
    processBrowser = undefined;
    throw error;
  });
  return processBrowser;
}

/** A Chromium with a fresh temporary profile, ended with the test process. */
async function launchBrowser(): Promise<TestBrowser> {
  return wrap(await chromium.launch({ executablePath: CHROMIUM, headless: true, args: ARGS }));
}

// A new context opens a browser window of its own, whose toolbar, tab strip
// and frame cost the browser more to build, lay out and draw than a test page
// costs to load. So one context at a time is reused: playwright wipes it
// between pages as its own test runner does (cookies, every origin's storage,
// the HTTP cache, service workers, the page clock, and each init script,
// route and binding added to it), and keeps its tab open, whose history is
// then cleared. A second page wanted while it is out gets a context of its
// own, as before.
interface ReusingBrowser extends Browser {
  _newContextForReuse(options: BrowserContextOptions): Promise<BrowserContext>;
  _disconnectFromReusedContext(reason: string): Promise<void>;
}

function wrap(browser: Browser): TestBrowser {
  const reusing = browser as ReusingBrowser;
  // Taken before the context is asked for, so two pages asked for at once
  // never share it.
  let reuseTaken = false;
  let reused: BrowserContext | undefined;
  const release = async (context: BrowserContext) => {
    if (context !== reused) return context.close();
    reused = undefined;
    reuseTaken = false;
    // Offline is the one switch playwright's wipe leaves as it was.
    await context.setOffline(false).catch(() => {});
    if (pausedClocks.has(context)) await context.clock.resume().catch(() => {});
    await reusing._disconnectFromReusedContext("the test page is done");
  };
  return {
    async newPage(options: PageOptions = {}) {
      const contextOptions = {
        colorScheme: options.colorScheme ?? "dark",
        viewport: options.viewport ?? { width: 1280, height: 900 },
        deviceScaleFactor: TEST_PAGE_DENSITY,
      };
      let context: BrowserContext;
      let kept: Page | undefined;
      if (!reuseTaken) {
        reuseTaken = true;
        try {
          context = reused = await reusing._newContextForReuse(contextOptions);
        } catch (error) {
          reuseTaken = false;
          throw error;
        }
        kept = context.pages()[0];
        if (kept) await clearHistory(kept);
      } else {
        context = await browser.newContext(contextOptions);
      }
      notePausedClock(context);
      await context.addInitScript({ content: lightFramesInitScript() });
      context.on("page", prepare);
      if (options.fakeHost) await context.addInitScript({ content: fakeHostInitScript() });
      const consent = options.analyticsConsent ?? "denied";
      if (consent !== "unknown") await context.addInitScript({ content: consentInitScript(consent) });
      if (!kept) return context.newPage();
      prepare(kept);
      return kept;
    },
    async closePage(page: Page) {
      await release(page.context());
    },
    async closePages() {
      await Promise.all(browser.contexts().map(release));
    },
  };
}

// A context let go with its page clock paused has playwright resume that
// clock on its own, without waiting for it: the script that resume adds to
// every new document can land after the wipe for the next page has removed
// the clock, and then throws in each document the kept tab loads from then
// on. So a paused clock is resumed, and waited for, before the context goes.
const pausedClocks = new WeakSet<BrowserContext>();

function notePausedClock(context: BrowserContext): void {
  const { clock } = context;
  const pauseAt = clock.pauseAt.bind(clock);
  const resume = clock.resume.bind(clock);
  clock.pauseAt = async (time) => {
    await pauseAt(time);
    pausedClocks.add(context);
  };
  clock.resume = async () => {
    await resume();
    pausedClocks.delete(context);
  };
}

/** Forgets the kept tab's earlier pages, so Back cannot reach them. */
async function clearHistory(page: Page): Promise<void> {
  const session = await page.context().newCDPSession(page);
  try {
    await session.send("Page.resetNavigationHistory");
  } finally {
    await session.detach();
  }
}
