// One voice call: the microphone streamed to the chat service as 24 kHz PCM
// frames over its own socket, and the agent's audio played back as it comes.
// A small store: the views read its state with useSyncExternalStore.

import { notifyListeners } from "../listeners";
import { buildChatSessionUrl } from "../sessionUrl";
import type { GetToken } from "../types";
import { VOICE_CAPTURE_MODULE_URL, VOICE_CAPTURE_PROCESSOR } from "./captureModule";
import { VoiceFrameAssembler, VOICE_SAMPLE_RATE } from "./pcm";
import { VoicePlayback } from "./playback";
import { INITIAL_VOICE_STATE, parseVoiceServerMessage, reduceVoiceMessage, voiceCloseOutcome, type VoiceState } from "./protocol";
import { errorText } from "../../ui/errorText";

export interface VoiceSessionOptions {
  chatServiceUrl: string;
  agentId: string;
  agentName?: string;
  sessionId?: string | null;
  getToken?: GetToken;
  apiKey?: string;
  onTranscript?: (text: string, isFinal: boolean) => void;
}

/** What the session needs from the browser; tests hand in fakes. */
export interface VoicePlatform {
  isSupported(): boolean;
  getUserMedia(constraints: MediaStreamConstraints): Promise<MediaStream>;
  openSocket(url: string): WebSocket;
  createAudioContext(options?: AudioContextOptions): AudioContext;
  createCaptureNode(context: AudioContext): AudioWorkletNode;
  captureModuleUrl: string;
}

/** The browser offers microphone capture, audio contexts with worklets and WebSockets. */
export function isVoiceSupported(): boolean {
  return (
    typeof navigator !== "undefined" &&
    typeof navigator.mediaDevices?.getUserMedia === "function" &&
    typeof AudioContext !== "undefined" &&
    typeof AudioWorkletNode !== "undefined" &&
    typeof WebSocket !== "undefined"
  );
}

export const browserVoicePlatform: VoicePlatform = {
  isSupported: isVoiceSupported,
  getUserMedia: (constraints) => navigator.mediaDevices.getUserMedia(constraints),
  openSocket: (url) => new WebSocket(url),
  createAudioContext: (options) => new AudioContext(options),
  createCaptureNode: (context) => new AudioWorkletNode(context, VOICE_CAPTURE_PROCESSOR),
  captureModuleUrl: VOICE_CAPTURE_MODULE_URL,
};

const MICROPHONE: MediaStreamConstraints = {
  audio: { echoCancellation: true, noiseSuppression: true, autoGainControl: true, channelCount: 1 },
};

const SOCKET_CONNECTING = 0;
const SOCKET_OPEN = 1;

async function fetchToken(getToken: GetToken): Promise<string | null> {
  try {
    return (await getToken({ skipCache: true })) || null;
  } catch {
    return (await getToken()) || null;
  }
}

/** The voice socket's URL: the chat session path in mode "voice", without a client type. */
export async function buildVoiceUrl(options: VoiceSessionOptions): Promise<string> {
  const { apiKey, getToken } = options;
  let token: string | undefined;
  if (!apiKey) {
    if (!getToken) throw new Error("No auth method configured");
    token = (await fetchToken(getToken)) ?? undefined;
    if (!token) throw new Error("No auth token available");
  }
  return buildChatSessionUrl(options.chatServiceUrl, {
    apiKey,
    token,
    agentId: options.agentId,
    agentName: options.agentName,
    mode: "voice",
    sessionId: options.sessionId,
  });
}

const stopTracks = (stream: MediaStream | null) => stream?.getTracks().forEach((track) => track.stop());

export class VoiceSession {
  private state: VoiceState = INITIAL_VOICE_STATE;
  private readonly listeners = new Set<(state: VoiceState) => void>();
  private options: VoiceSessionOptions;
  private socket: WebSocket | null = null;
  private captureContext: AudioContext | null = null;
  private playbackContext: AudioContext | null = null;
  private playback: VoicePlayback | null = null;
  private stream: MediaStream | null = null;
  private captureNode: AudioWorkletNode | null = null;
  private frames: VoiceFrameAssembler | null = null;
  private callAgentId: string | null = null;
  private starting = false;
  private attempt = 0;
  private callError = false;

  constructor(
    options: VoiceSessionOptions,
    private readonly platform: VoicePlatform = browserVoicePlatform,
  ) {
    this.options = options;
  }

  subscribe = (listener: (state: VoiceState) => void): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  getSnapshot = (): VoiceState => this.state;

  /** The options the next start reads. */
  setOptions(options: VoiceSessionOptions): void {
    this.options = options;
  }

  /** The agent of the running or starting call, null when there is none. */
  get agentId(): string | null {
    return this.callAgentId;
  }

  get isSupported(): boolean {
    return this.platform.isSupported();
  }

  start = async (): Promise<void> => {
    if (this.socket || this.starting) return;
    if (!this.platform.isSupported()) {
      this.setState({ ...this.state, error: "Voice is not supported in this browser", status: "error" });
      return;
    }
    this.starting = true;
    const attempt = ++this.attempt;
    const current = () => attempt === this.attempt;
    this.callError = false;
    this.setState({ ...this.state, error: null, transcript: "", status: "connecting" });
    const options = this.options;
    this.callAgentId = options.agentId;
    try {
      const stream = await this.platform.getUserMedia(MICROPHONE);
      if (!current()) {
        stopTracks(stream);
        return;
      }
      this.stream = stream;
      const url = await buildVoiceUrl(options);
      if (!current()) return;

      const socket = this.platform.openSocket(url);
      socket.binaryType = "arraybuffer";
      this.socket = socket;
      this.starting = false;

      const playbackContext = this.platform.createAudioContext({ sampleRate: VOICE_SAMPLE_RATE });
      this.playbackContext = playbackContext;
      this.playback = new VoicePlayback(playbackContext);
      const captureContext = this.platform.createAudioContext();
      this.captureContext = captureContext;
      // Handlers go on before anything else is awaited, so no message of the service is missed.
      this.attachSocket(socket);
      // A context made after the awaits above may start suspended by the autoplay policy.
      void playbackContext.resume?.().catch(() => undefined);
      void captureContext.resume?.().catch(() => undefined);

      await captureContext.audioWorklet.addModule(this.platform.captureModuleUrl);
      if (!current()) return;
      this.frames = new VoiceFrameAssembler(captureContext.sampleRate);
      const source = captureContext.createMediaStreamSource(stream);
      const node = this.platform.createCaptureNode(captureContext);
      this.captureNode = node;
      node.port.onmessage = (event: MessageEvent) => this.onCaptureBlock(event.data);
      source.connect(node);
      // The processor writes no output; joining the graph keeps it pulled by the renderer.
      node.connect(captureContext.destination);
    } catch (error) {
      if (!current()) return;
      const message = errorText(error, "Failed to start voice");
      this.tearDown();
      this.setState({ ...this.state, error: message, status: "error" });
    }
  };

  stop = (): void => {
    if (this.socket?.readyState === SOCKET_OPEN) {
      try {
        this.socket.send(JSON.stringify({ type: "control", action: "cancel" }));
      } catch {
        // Closing anyway.
      }
    }
    this.tearDown();
    this.setState({ ...this.state, status: "idle" });
  };

  /** Ends whatever runs without telling the service: the owner went away. */
  dispose = (): void => {
    this.tearDown();
    this.setState({ ...this.state, status: "idle" });
  };

  toggleMute = (): void => {
    this.setState({ ...this.state, muted: !this.state.muted });
  };

  private onCaptureBlock(block: unknown): void {
    const socket = this.socket;
    if (!socket || socket.readyState !== SOCKET_OPEN || this.state.muted || !this.frames) return;
    if (!(block instanceof Float32Array)) return;
    for (const frame of this.frames.push(block)) socket.send(frame);
  }

  private attachSocket(socket: WebSocket): void {
    const current = () => this.socket === socket;
    socket.onmessage = (event: MessageEvent) => {
      if (!current()) return;
      if (event.data instanceof ArrayBuffer) this.playback?.play(event.data);
      else if (typeof event.data === "string") this.onText(event.data);
    };
    socket.onclose = (event: CloseEvent) => {
      if (!current()) return;
      const outcome = voiceCloseOutcome(event.code, event.reason, this.callError);
      this.tearDown();
      this.setState({ ...this.state, error: outcome.error ?? this.state.error, status: outcome.status });
    };
    socket.onerror = () => {
      if (!current()) return;
      const error = this.callError ? this.state.error : "Voice connection failed";
      this.tearDown();
      this.setState({ ...this.state, error, status: "error" });
    };
  }

  private onText(text: string): void {
    const message = parseVoiceServerMessage(text);
    if (!message) return;
    const { state, effects } = reduceVoiceMessage(this.state, message);
    if (effects.callError) this.callError = true;
    if (effects.stopPlayback) this.playback?.stop();
    if (effects.chime) {
      try {
        this.playback?.chime();
      } catch {
        // A chime that cannot sound never costs the call.
      }
    }
    this.setState(state);
    if (effects.transcript) this.options.onTranscript?.(effects.transcript.text, effects.transcript.isFinal);
  }

  private tearDown(): void {
    const socket = this.socket;
    this.socket = null;
    if (socket && (socket.readyState === SOCKET_OPEN || socket.readyState === SOCKET_CONNECTING)) {
      try {
        socket.close();
      } catch {
        // Already going.
      }
    }
    this.playback?.stop();
    this.playback = null;
    this.frames = null;
    if (this.captureNode) this.captureNode.port.onmessage = null;
    this.captureNode = null;
    stopTracks(this.stream);
    this.stream = null;
    for (const context of [this.captureContext, this.playbackContext]) context?.close().catch(() => undefined);
    this.captureContext = null;
    this.playbackContext = null;
    this.callAgentId = null;
    this.starting = false;
    // A start still awaiting the microphone or the token is stale from here on.
    this.attempt += 1;
    this.setState({ ...this.state, muted: false, active: false });
  }

  private setState(next: VoiceState): void {
    if (next === this.state) return;
    this.state = next;
    notifyListeners(this.listeners, next);
  }
}
