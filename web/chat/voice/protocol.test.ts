// @vitest-environment node
import { describe, expect, it } from "vitest";

import { formatCallDuration } from "./callFormat";
import { INITIAL_VOICE_STATE, parseVoiceServerMessage, reduceVoiceMessage, voiceCloseOutcome, type VoiceState } from "./protocol";

const speaking: VoiceState = { ...INITIAL_VOICE_STATE, active: true, status: "speaking", transcript: "before" };

describe("service messages", () => {
  it.each([
    { text: '{"type":"ready"}', status: "listening", active: true, effects: { chime: true } },
    { text: '{"type":"call-ready"}', status: "listening", active: true, effects: { chime: true } },
    { text: '{"type":"status","state":"thinking"}', status: "thinking", effects: { stopPlayback: true } },
    { text: '{"type":"status","state":"speaking"}', status: "speaking", effects: {} },
    { text: '{"type":"status","state":"idle"}', status: "listening", effects: {} },
    { text: '{"type":"barge-in"}', status: "listening", effects: { stopPlayback: true } },
    { text: '{"type":"audio-start"}', status: "speaking", effects: {} },
    { text: '{"type":"audio-end"}', status: "listening", effects: {} },
    { text: '{"type":"done"}', status: "listening", effects: {} },
    { text: '{"type":"call-error","message":"Agent busy"}', status: "error", error: "Agent busy", effects: { callError: true } },
    { text: '{"type":"call-error"}', status: "error", error: "Unable to connect the call", effects: { callError: true } },
    { text: '{"type":"error","error":"Quota"}', status: "speaking", error: "Quota", effects: {} },
    { text: '{"type":"error"}', status: "speaking", error: "Voice error", effects: {} },
    {
      text: '{"type":"transcript","text":"Hi there","isFinal":true}',
      status: "speaking",
      transcript: "Hi there",
      effects: { transcript: { text: "Hi there", isFinal: true } },
    },
    { text: '{"type":"transcript"}', status: "speaking", transcript: "", effects: { transcript: { text: "", isFinal: false } } },
  ])("$text", ({ text, status, active, error, transcript, effects }) => {
    const message = parseVoiceServerMessage(text);
    expect(message).not.toBeNull();
    const next = reduceVoiceMessage(speaking, message!);
    expect(next.state.status).toBe(status);
    expect(next.state.active).toBe(active ?? true);
    expect(next.state.error).toBe(error ?? null);
    expect(next.state.transcript).toBe(transcript ?? "before");
    expect(next.effects).toEqual(effects);
  });

  it.each(["not json", "42", "null", '{"type":"surprise"}', '{"text":"no type"}', '"ready"'])("ignores %s", (text) => {
    expect(parseVoiceServerMessage(text)).toBeNull();
  });
});

describe("socket close", () => {
  it.each([
    { name: "normal close", code: 1000, reason: "", callError: false, status: "idle", error: undefined },
    { name: "1000 with a reason is still normal", code: 1000, reason: "bye", callError: false, status: "idle", error: undefined },
    { name: "another code without a reason", code: 1001, reason: "", callError: false, status: "idle", error: undefined },
    { name: "abnormal close shows its reason", code: 4000, reason: "Session expired", callError: false, status: "error", error: "Session expired" },
    { name: "a dropped connection fails the call", code: 1006, reason: "", callError: false, status: "error", error: "Voice connection failed" },
    { name: "a call error keeps its message", code: 4000, reason: "Session expired", callError: true, status: "error", error: undefined },
    { name: "a call error keeps its message on a drop", code: 1006, reason: "", callError: true, status: "error", error: undefined },
    { name: "a call error then a normal close still fails", code: 1000, reason: "", callError: true, status: "error", error: undefined },
  ])("$name", ({ code, reason, callError, status, error }) => {
    expect(voiceCloseOutcome(code, reason, callError)).toEqual(error === undefined ? { status } : { status, error });
  });
});

describe("formatCallDuration", () => {
  it.each([
    [75_000, "1:15"],
    [42_000, "42s"],
    [60_000, "1:00"],
    [59_499, "59s"],
    [59_500, "1:00"],
    [0, "0s"],
    [-5_000, "0s"],
    [3_725_000, "62:05"],
  ])("%i ms → %s", (ms, text) => {
    expect(formatCallDuration(ms)).toBe(text);
  });
});
