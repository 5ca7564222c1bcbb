// The voice socket's text messages and what each does to a call. Binary
// frames are audio and never reach this module.

export type VoiceStatus = "idle" | "connecting" | "listening" | "thinking" | "speaking" | "error";

export interface VoiceState {
  /** The service declared the call ready. */
  active: boolean;
  status: VoiceStatus;
  transcript: string;
  error: string | null;
  muted: boolean;
}

export const INITIAL_VOICE_STATE: VoiceState = Object.freeze({
  active: false,
  status: "idle",
  transcript: "",
  error: null,
  muted: false,
}) as VoiceState;

export const VOICE_STATUS_LABELS: Record<VoiceStatus, string> = {
  idle: "Ready",
  connecting: "Connecting…",
  listening: "Listening…",
  thinking: "Thinking…",
  speaking: "Speaking…",
  error: "Call error",
};

export type VoiceServerMessage =
  | { type: "ready" | "call-ready" | "barge-in" | "audio-start" | "done" | "audio-end" }
  | { type: "call-error"; message?: string }
  | { type: "transcript"; text?: string; isFinal?: boolean }
  | { type: "status"; state?: string }
  | { type: "error"; error?: string };

const KNOWN = new Set(["ready", "call-ready", "barge-in", "audio-start", "done", "audio-end", "call-error", "transcript", "status", "error"]);

const optionalString = (value: unknown) => (typeof value === "string" ? value : undefined);

/** A text frame of the service, or null for text that does not parse or a type this client does not know. */
export function parseVoiceServerMessage(text: string): VoiceServerMessage | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== "object" || value === null) return null;
  const raw = value as Record<string, unknown>;
  const type = raw.type;
  if (typeof type !== "string" || !KNOWN.has(type)) return null;
  switch (type) {
    case "call-error":
      return { type, message: optionalString(raw.message) };
    case "transcript":
      return { type, text: optionalString(raw.text), isFinal: raw.isFinal === true };
    case "status":
      return { type, state: optionalString(raw.state) };
    case "error":
      return { type, error: optionalString(raw.error) };
    default:
      return { type } as VoiceServerMessage;
  }
}

/** What a message asks of the call besides its new state. */
export interface VoiceEffects {
  chime?: boolean;
  stopPlayback?: boolean;
  callError?: boolean;
  transcript?: { text: string; isFinal: boolean };
}

export function reduceVoiceMessage(state: VoiceState, message: VoiceServerMessage): { state: VoiceState; effects: VoiceEffects } {
  switch (message.type) {
    case "ready":
    case "call-ready":
      return { state: { ...state, active: true, status: "listening" }, effects: { chime: true } };
    case "call-error":
      return {
        state: { ...state, error: message.message || "Unable to connect the call", status: "error" },
        effects: { callError: true },
      };
    case "transcript": {
      const text = message.text ?? "";
      return { state: { ...state, transcript: text }, effects: { transcript: { text, isFinal: message.isFinal ?? false } } };
    }
    case "status":
      if (message.state === "thinking") return { state: { ...state, status: "thinking" }, effects: { stopPlayback: true } };
      return { state: { ...state, status: message.state === "speaking" ? "speaking" : "listening" }, effects: {} };
    case "barge-in":
      return { state: { ...state, status: "listening" }, effects: { stopPlayback: true } };
    case "audio-start":
      return { state: { ...state, status: "speaking" }, effects: {} };
    case "done":
    case "audio-end":
      return { state: { ...state, status: "listening" }, effects: {} };
    case "error":
      return { state: { ...state, error: message.error || "Voice error" }, effects: {} };
  }
}

/** A close code no peer sends: the connection dropped without a close frame. */
export const CLOSE_ABNORMAL = 1006;
const CLOSE_NORMAL = 1000;

/**
 * How a close of the voice socket ends the call. A close is abnormal when it
 * is not 1000 and carries a reason, or when the connection dropped (1006). A
 * call error that came first keeps its message.
 */
export function voiceCloseOutcome(code: number, reason: string, callErrorSet: boolean): { status: VoiceStatus; error?: string } {
  const dropped = code === CLOSE_ABNORMAL;
  const abnormal = dropped || (code !== CLOSE_NORMAL && reason !== "");
  if (callErrorSet) return { status: "error" };
  if (!abnormal) return { status: "idle" };
  return { status: "error", error: dropped && reason === "" ? "Voice connection failed" : reason };
}
