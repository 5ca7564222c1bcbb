// @vitest-environment node
import { describe, expect, it, vi } from "vitest";

import { VoicePlayback } from "./playback";
import { VoiceSession, buildVoiceUrl, type VoicePlatform } from "./VoiceSession";
import { deferred } from "../../api/testing/deferred";

class FakeSocket {
  readyState = 0;
  binaryType = "blob";
  sent: unknown[] = [];
  closed = false;
  onmessage: ((e: { data: unknown }) => void) | null = null;
  onclose: ((e: { code: number; reason: string }) => void) | null = null;
  onerror: (() => void) | null = null;
  constructor(readonly url: string) {}
  send(data: unknown) {
    this.sent.push(data);
  }
  close() {
    this.closed = true;
    this.readyState = 3;
  }
}

function fakePlatform() {
  const sockets: FakeSocket[] = [];
  const tracks: { stopped: boolean }[] = [];
  const microphone = deferred<void>();
  const nodes: { port: { onmessage: ((e: { data: unknown }) => void) | null } }[] = [];
  const context = () => ({
    sampleRate: 48_000,
    currentTime: 0,
    destination: {},
    resume: () => Promise.resolve(),
    close: () => Promise.resolve(),
    audioWorklet: { addModule: () => Promise.resolve() },
    createMediaStreamSource: () => ({ connect: () => {} }),
  });
  const platform: VoicePlatform = {
    isSupported: () => true,
    getUserMedia: async () => {
      await microphone.promise;
      const track = { stopped: false, stop: () => (track.stopped = true) };
      tracks.push(track);
      return { getTracks: () => [track] } as unknown as MediaStream;
    },
    openSocket: (url) => {
      const socket = new FakeSocket(url);
      sockets.push(socket);
      return socket as unknown as WebSocket;
    },
    createAudioContext: () => context() as unknown as AudioContext,
    createCaptureNode: () => {
      const node = { port: { onmessage: null }, connect: () => {} };
      nodes.push(node);
      return node as unknown as AudioWorkletNode;
    },
    captureModuleUrl: "/assets/capture.js",
  };
  return { platform, sockets, tracks, microphone, nodes };
}

const options = { chatServiceUrl: "https://chat.example.test/base", agentId: "agt_1", agentName: "Atlas", getToken: async () => "tok" };
const flush = () => new Promise((r) => setTimeout(r, 0));

/** A session whose start went through, with its socket open. */
async function openCall() {
  const fake = fakePlatform();
  fake.microphone.resolve();
  const session = new VoiceSession(options, fake.platform);
  await session.start();
  const socket = fake.sockets[0];
  socket.readyState = 1;
  return { fake, session, socket };
}

describe("VoiceSession", () => {
  it("a stop while the microphone is asked for releases it and opens no socket; the next start does", async () => {
    const fake = fakePlatform();
    const session = new VoiceSession(options, fake.platform);
    const first = session.start();
    session.stop();
    fake.microphone.resolve();
    await first;
    expect(fake.tracks.map((t) => t.stopped)).toEqual([true]);
    expect(fake.sockets).toHaveLength(0);
    expect(session.getSnapshot().status).toBe("idle");

    await session.start();
    expect(fake.sockets).toHaveLength(1);
    expect(fake.sockets[0].binaryType).toBe("arraybuffer");
  });

  it("sends whole frames while open and unmuted, nothing while muted, and the cancel control on stop", async () => {
    const { fake, session, socket } = await openCall();
    socket.onmessage?.({ data: '{"type":"ready"}' });
    expect(session.getSnapshot()).toMatchObject({ active: true, status: "listening" });
    const block = () => fake.nodes[0].port.onmessage?.({ data: new Float32Array(128) });
    for (let i = 0; i < 15; i++) block();
    expect(socket.sent.map((f) => (f as ArrayBuffer).byteLength)).toEqual([1920]);
    session.toggleMute();
    for (let i = 0; i < 30; i++) block();
    expect(socket.sent).toHaveLength(1);
    session.stop();
    expect(socket.sent.at(-1)).toBe('{"type":"control","action":"cancel"}');
    expect(socket.closed).toBe(true);
    expect(fake.tracks[0].stopped).toBe(true);
    expect(session.getSnapshot()).toMatchObject({ status: "idle", active: false, muted: false });
  });

  it.each([
    { name: "a call error survives the abnormal close after it", frames: ['{"type":"call-error","message":"Agent busy"}'], close: { code: 4000, reason: "gone" }, error: "Agent busy", status: "error" },
    { name: "a dropped socket fails the call", frames: ['{"type":"ready"}'], close: { code: 1006, reason: "" }, error: "Voice connection failed", status: "error" },
    { name: "a normal close ends it quietly", frames: ['{"type":"ready"}'], close: { code: 1000, reason: "" }, error: null, status: "idle" },
  ])("$name", async ({ frames, close, error, status }) => {
    const { fake, session, socket } = await openCall();
    for (const data of frames) socket.onmessage?.({ data });
    socket.onclose?.(close);
    expect(session.getSnapshot()).toMatchObject({ error, status, active: false });
    expect(fake.tracks[0].stopped).toBe(true);
  });

  it("a start without a token fails with its reason and releases the microphone", async () => {
    const fake = fakePlatform();
    fake.microphone.resolve();
    const session = new VoiceSession({ ...options, getToken: async () => null }, fake.platform);
    await session.start();
    await flush();
    expect(session.getSnapshot()).toMatchObject({ status: "error", error: "No auth token available" });
    expect(fake.tracks[0].stopped).toBe(true);
  });
});

describe("buildVoiceUrl", () => {
  it.each([
    {
      name: "token from a fresh fetch, voice mode, no client",
      opts: { ...options, sessionId: "ses_1" },
      url: "wss://chat.example.test/zelm/session?token=tok&agentId=agt_1&agentName=Atlas&mode=voice&sessionId=ses_1",
    },
    {
      name: "an API key instead of a token",
      opts: { chatServiceUrl: "http://127.0.0.1:9/", agentId: "a", apiKey: "k" },
      url: "ws://127.0.0.1:9/zelm/session?apiKey=k&agentId=a&mode=voice",
    },
  ])("$name", async ({ opts, url }) => {
    expect(await buildVoiceUrl(opts)).toBe(url);
  });

  it("asks for a fresh token first and falls back to a plain ask when that throws", async () => {
    const getToken = vi.fn(async (o?: { skipCache?: boolean }) => {
      if (o?.skipCache) throw new Error("offline");
      return "cached";
    });
    expect(await buildVoiceUrl({ ...options, getToken })).toContain("token=cached");
    expect(getToken.mock.calls).toEqual([[{ skipCache: true }], []]);
  });

  it("fails without any credential", async () => {
    await expect(buildVoiceUrl({ chatServiceUrl: "https://x.test", agentId: "a" })).rejects.toThrow("No auth method configured");
  });
});

describe("VoicePlayback", () => {
  it("plays frames back to back on the audio clock and silences them all on stop", () => {
    const started: { at: number; stopped: boolean }[] = [];
    const context = {
      currentTime: 1,
      destination: {},
      createBuffer: (_c: number, length: number, rate: number) => ({ duration: length / rate, getChannelData: () => new Float32Array(length) }),
      createBufferSource: () => {
        const entry = { at: -1, stopped: false };
        return {
          connect: () => {},
          start: (at: number) => ((entry.at = at), started.push(entry)),
          stop: () => (entry.stopped = true),
        };
      },
    } as unknown as BaseAudioContext;
    const playback = new VoicePlayback(context);
    playback.play(new ArrayBuffer(960));
    playback.play(new ArrayBuffer(960));
    playback.play(new ArrayBuffer(3));
    expect(started.map((s) => s.at)).toEqual([1, 1.02]);
    playback.stop();
    expect(started.every((s) => s.stopped)).toBe(true);
    playback.play(new ArrayBuffer(960));
    expect(started[2].at).toBe(1);
  });
});
