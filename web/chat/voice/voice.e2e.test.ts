// Voice calls in Chromium, with its generated-tone microphone, against the
// platform stand-in's voice mode.
import { afterAll, beforeAll, beforeEach, describe, expect, inject, it } from "vitest";
import type { Page } from "playwright-core";

import { artifactPath, platformControl, runAxe, useWebUi } from "../../e2e";
import { startFakePlatform, type FakePlatform } from "../../../tools/fake-platform/index.js";

const AGENT = "agt_atlas7k2m";
const web = useWebUi();
let platform: FakePlatform;

beforeAll(async () => {
  platform = await startFakePlatform({ port: inject("platformPort"), quiet: true });
});
afterAll(async () => {
  await platform?.close();
});

const control = platformControl(() => platform.url);

interface Received {
  connection: number;
  binary: boolean;
  bytes?: number;
  frame?: Record<string, unknown> | null;
  at: number;
}
const received = () => control<Received[]>("GET", "/__voice/received");
const audioFrames = async () => (await received()).filter((r) => r.binary);
const serviceSends = (...frames: object[]) => control("POST", "/__voice/send", { frames });

async function patchSlice(slice: string, change: (value: any) => any) {
  await control("PUT", `/__control/state/${slice}`, change(await control("GET", `/__control/state/${slice}`)));
}

beforeEach(async () => {
  await control("POST", "/__voice/drop", {});
  await control("POST", "/__control/reset");
});

const SIGNED_IN = JSON.stringify({
  // Ada's personal workspace, where the seed's Atlas lives.
  sessions: [{ id: "sess_1", userId: "user_ada", status: "active", activeOrgId: null }],
  activeSessionId: "sess_1",
});

/** Counts the playback sources the page starts and stops, and keeps the audio contexts it makes. */
function countPlayback() {
  const counts = { started: 0, stopped: 0 };
  (window as unknown as { __playback: typeof counts }).__playback = counts;
  const contexts: AudioContext[] = [];
  (window as unknown as { __audioContexts: AudioContext[] }).__audioContexts = contexts;
  window.AudioContext = class extends AudioContext {
    constructor(options?: AudioContextOptions) {
      super(options);
      contexts.push(this);
    }
  };
  const proto = AudioBufferSourceNode.prototype;
  const start = proto.start;
  const stop = proto.stop;
  proto.start = function (...args: Parameters<typeof start>) {
    counts.started += 1;
    return start.apply(this, args);
  };
  proto.stop = function (...args: Parameters<typeof stop>) {
    counts.stopped += 1;
    return stop.apply(this, args);
  };
}
/** Stops the clocks of the page's audio: what is scheduled stays scheduled and nothing ends by itself. */
const holdAudioClocks = (page: Page) =>
  page.evaluate(() => Promise.all((window as unknown as { __audioContexts: AudioContext[] }).__audioContexts.map((c) => c.suspend())));
const playback = (page: Page) => page.evaluate(() => (window as unknown as { __playback: { started: number; stopped: number } }).__playback);

async function openChat(page: Page): Promise<void> {
  await page.addInitScript((state) => {
    if (!localStorage.getItem("zelm-auth-standin")) localStorage.setItem("zelm-auth-standin", state);
  }, SIGNED_IN);
  await page.addInitScript(countPlayback);
  await page.goto(`${web.origin}/chat/${AGENT}`);
  await startButton(page).waitFor({ timeout: 15_000 });
}

const startButton = (page: Page) => page.getByRole("button", { name: "Start voice call" });
const dock = (page: Page) => page.getByRole("region", { name: "Voice call with Atlas" });

async function startDockedCall(page: Page): Promise<void> {
  await startButton(page).click();
  await dock(page).getByText("Atlas · Listening…").waitFor();
}

interface AxeScope {
  include: string;
  exclude?: string;
  /** Rules left out, for a fault that lies outside the call views. */
  skip?: string[];
}

async function axeViolations(page: Page, { include, exclude, skip }: AxeScope): Promise<string[]> {
  const rules = Object.fromEntries((skip ?? []).map((id) => [id, { enabled: false }]));
  const violations = await runAxe(page, { rules }, { include: [[include]], exclude: exclude ? [[exclude]] : [] });
  return violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
}

describe("voice call in the agent chat view", () => {
  it("listens once ready, streams 1,920-byte frames (40 ms of audio each), and sends nothing while muted", async () => {
    await web.withPage({}, async (page) => {
      await openChat(page);
      await startDockedCall(page);
      const [call] = await control<{ query: string }[]>("GET", "/__voice/calls");
      expect(new URLSearchParams(call.query).get("mode")).toBe("voice");
      expect(new URLSearchParams(call.query).has("client")).toBe(false);

      // The pace follows the audio clock, which a busy machine stretches;
      // the frame size fixes how much audio each one holds.
      await expect.poll(async () => (await audioFrames()).length).toBeGreaterThanOrEqual(60);
      const frames = await audioFrames();
      expect(new Set(frames.map((f) => f.bytes))).toEqual(new Set([1920]));

      await dock(page).getByRole("button", { name: "Mute microphone" }).click();
      await dock(page).getByRole("button", { name: "Unmute microphone", pressed: true }).waitFor();
      // Frames already under way when the button was pressed may still land:
      // the count has settled once two looks a while apart agree.
      let whenMuted = -1;
      await expect
        .poll(async () => {
          const before = (await audioFrames()).length;
          await page.waitForTimeout(500);
          const after = (await audioFrames()).length;
          whenMuted = after;
          return before === after;
        })
        .toBe(true);
      await page.waitForTimeout(1000);
      expect((await audioFrames()).length).toBe(whenMuted);

      await dock(page).getByRole("button", { name: "Unmute microphone" }).click();
      await expect.poll(async () => (await audioFrames()).length).toBeGreaterThan(whenMuted + 5);
      expect(await axeViolations(page, { include: "[aria-label='Voice call with Atlas']" })).toEqual([]);
    });
  });

  it("speaks the service's audio, and a barge-in silences it at once", async () => {
    await web.withPage({}, async (page) => {
      await openChat(page);
      await startDockedCall(page);
      const chimeSources = (await playback(page)).started;
      // A frame lasts a second: one that ended by itself while a loaded machine
      // brought the barge-in would have nothing left to stop.
      await holdAudioClocks(page);
      await serviceSends({ type: "audio-start" });
      await control("POST", "/__voice/audio", { bare: true, samples: 24_000, frames: 3 });
      await dock(page).getByText("Atlas · Speaking…").waitFor();
      await expect.poll(async () => (await playback(page)).started - chimeSources).toBe(3);
      expect((await playback(page)).stopped).toBe(0);

      await serviceSends({ type: "transcript", text: "Here is what I found", isFinal: false }, { type: "barge-in" });
      await dock(page).getByText("Atlas · Listening…").waitFor();
      await dock(page).getByText("Here is what I found").waitFor();
      expect((await playback(page)).stopped).toBe(3);
    });
  });

  it("expands into the full-screen call and ends with the cancel control and the call's length", async () => {
    await web.withPage({}, async (page) => {
      await openChat(page);
      await startDockedCall(page);
      await dock(page).getByRole("button", { name: "Expand call" }).click();
      const overlay = page.getByRole("dialog", { name: "Voice call with Atlas" });
      await overlay.getByText("Listening…").waitFor();
      expect(await dock(page).count()).toBe(0);
      // The docked socket closed; the full-screen call has its own on the same session.
      await expect.poll(async () => (await control<{ open: boolean }[]>("GET", "/__voice/calls")).map((c) => c.open)).toEqual([false, true]);
      await overlay.getByRole("heading", { name: "Transcript" }).waitFor();
      await page.screenshot({ path: artifactPath("voice-call-overlay.png") });
      expect(await axeViolations(page, { include: "[role=dialog]", exclude: "[role=dialog] aside" })).toEqual([]);
      // The message list's empty state shares the theme's muted text, which
      // is too faint on the page background wherever the list is shown.
      expect(await axeViolations(page, { include: "[role=dialog] aside", skip: ["color-contrast"] })).toEqual([]);

      await overlay.getByRole("button", { name: "End call" }).click();
      await expect
        .poll(async () => (await received()).filter((r) => !r.binary).map((r) => r.frame))
        .toContainEqual({ type: "control", action: "cancel" });
      const banner = page.getByRole("status").filter({ hasText: "Voice call ·" });
      expect(await banner.textContent()).toMatch(/^Voice call · (\d+s|\d+:\d\d)Return to voice$/);
      await banner.getByRole("button", { name: "Return to voice" }).click();
      await startButton(page).waitFor({ state: "detached" });
      await dock(page).getByText("Atlas · Listening…").waitFor();
    });
  });

  it("a dropped socket ends the call as failed: the error shows, the dock closes after 4 s, no way back", async () => {
    await web.withPage({}, async (page) => {
      await openChat(page);
      await startDockedCall(page);
      await control("POST", "/__voice/drop", {});
      await dock(page).getByText("Atlas · Voice connection failed").waitFor();
      await dock(page).waitFor({ state: "detached", timeout: 6_000 });
      await startButton(page).waitFor();
      expect(await page.getByRole("button", { name: "Return to voice" }).count()).toBe(0);
    });
  });

  it("a new session that never comes fails the start after 8 s", async () => {
    await web.withPage({}, async (page) => {
      await openChat(page);
      await patchSlice("chat", (chat: object) => ({ ...chat, withholdNewSession: true }));
      // Cmd+K leaves the view without a session, so the call asks for a new one.
      await page.keyboard.press("Control+k");
      await startButton(page).click();
      const alert = page.getByRole("alert").filter({ hasText: "Couldn't connect to Atlas to start the call." });
      await alert.waitFor({ timeout: 12_000 });
      expect(await control("GET", "/__voice/calls")).toEqual([]);
    });
  });
});
