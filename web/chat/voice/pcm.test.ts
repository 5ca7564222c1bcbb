// @vitest-environment node
import { describe, expect, it } from "vitest";

import { createResamplerState, floatToPcm16, pcm16ToFloat, resampleLinear, VoiceFrameAssembler, VOICE_FRAME_BYTES } from "./pcm";

const block = (length: number, value: (i: number) => number = () => 0) => Float32Array.from({ length }, (_, i) => value(i));

describe("resampleLinear", () => {
  it.each([
    { name: "48 kHz halves a block", rate: 48_000, length: 128, expected: 64 },
    { name: "24 kHz passes the block through", rate: 24_000, length: 128, expected: 128 },
    { name: "32 kHz keeps three in four", rate: 32_000, length: 128, expected: 96 },
    { name: "an empty block gives nothing", rate: 48_000, length: 0, expected: 0 },
  ])("$name", ({ rate, length, expected }) => {
    expect(resampleLinear(block(length, (i) => i / length), rate)).toHaveLength(expected);
  });

  it("takes output samples between input samples, mixed by the fraction", () => {
    // 32 kHz: output i sits at input position 4i/3.
    const out = resampleLinear(Float32Array.from([0, 3, 6, 9, 12, 15]), 32_000);
    expect(Array.from(out)).toEqual([0, 4, 8, 12]);
  });

  it("keeps 48 kHz exact across blocks: 64 samples per 128, each taken from an input sample", () => {
    const state = createResamplerState();
    for (let n = 0; n < 10; n++) {
      const out = resampleLinear(block(128, (i) => n * 128 + i), 48_000, state);
      expect(out).toHaveLength(64);
      expect(out[0]).toBe(n * 128);
      expect(out[63]).toBe(n * 128 + 126);
    }
  });

  it("turns one second of a 44.1 kHz sine in 128-sample blocks into 24,000 samples that follow the sine without a jump", () => {
    const rate = 44_100;
    const hz = 440;
    const state = createResamplerState();
    const parts: Float32Array[] = [];
    for (let start = 0; start < rate; start += 128) {
      const length = Math.min(128, rate - start);
      parts.push(resampleLinear(block(length, (i) => Math.sin((2 * Math.PI * hz * (start + i)) / rate)), rate, state));
    }
    const out = Float32Array.from(parts.flatMap((p) => Array.from(p)));
    expect(Math.abs(out.length - 24_000)).toBeLessThanOrEqual(240);
    // Every output sample is the sine at its own time: a sample lost or
    // repeated at a block boundary would shift all that follow.
    let worst = 0;
    for (let k = 0; k < out.length; k++) worst = Math.max(worst, Math.abs(out[k] - Math.sin((2 * Math.PI * hz * k) / 24_000)));
    expect(worst).toBeLessThan(0.01);
  });
});

describe("floatToPcm16", () => {
  it.each([
    { input: 0, expected: 0 },
    { input: 1, expected: 32_767 },
    { input: -1, expected: -32_768 },
    { input: 2.5, expected: 32_767 },
    { input: -7, expected: -32_768 },
    { input: 0.5, expected: 16_383 },
    { input: -0.5, expected: -16_384 },
    { input: 0.00002, expected: 0 },
  ])("$input → $expected", ({ input, expected }) => {
    expect(floatToPcm16(Float32Array.of(input))[0]).toBe(expected);
  });
});

describe("pcm16ToFloat", () => {
  it("reads little-endian samples and leaves out a trailing odd byte", () => {
    const bytes = Uint8Array.of(0x00, 0x80, 0xff, 0x7f, 0x00, 0x40, 0x12).buffer;
    expect(Array.from(pcm16ToFloat(bytes))).toEqual([-1, 32_767 / 32_768, 0.5]);
  });
});

describe("VoiceFrameAssembler", () => {
  it("sends one 1,920-byte frame for fifteen 128-sample blocks at 48 kHz and keeps nothing", () => {
    const frames = new VoiceFrameAssembler(48_000);
    const sent: ArrayBuffer[] = [];
    for (let n = 0; n < 14; n++) sent.push(...frames.push(block(128, () => 0.25)));
    expect(sent).toHaveLength(0);
    sent.push(...frames.push(block(128, () => 0.25)));
    expect(sent.map((f) => f.byteLength)).toEqual([VOICE_FRAME_BYTES]);
    expect(frames.pending).toBe(0);
    expect(new DataView(sent[0]).getInt16(0, true)).toBe(8191);
    // The next block starts a new frame.
    expect(frames.push(block(128))).toHaveLength(0);
    expect(frames.pending).toBe(64);
  });

  it("frames a 44.1 kHz stream without splitting or dropping samples", () => {
    const frames = new VoiceFrameAssembler(44_100);
    let bytes = 0;
    let produced = 0;
    for (let n = 0; n < 1000; n++) {
      for (const frame of frames.push(block(128, () => 0.1))) {
        expect(frame.byteLength).toBe(VOICE_FRAME_BYTES);
        bytes += frame.byteLength;
      }
    }
    produced = bytes / 2 + frames.pending;
    // 128,000 input samples at 44.1 kHz are 69,659.86 output samples.
    expect(Math.abs(produced - (128_000 * 24_000) / 44_100)).toBeLessThan(2);
  });
});
