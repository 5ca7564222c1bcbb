// Voice mode of the session socket (/zelm/session?mode=voice): the chat
// socket hands such connections here once their credentials passed. The call
// answers "ready" at once (or a "call-error"), records every frame the client
// sends — binary audio with its size and arrival time, text as parsed JSON —
// and plays what tests ask for: JSON frames, PCM audio wrapped in
// "audio-start" / "audio-end", closes with a code and dropped connections.
//
// Behaviour is set through the state slice "voice" (PUT /__control/state/voice):
//   ready       send "ready" when the call connects (default true)
//   callError   a message: send "call-error" with it instead of "ready"
//
// Tests act on live calls through /__voice/ (routes/voice-control.js).

export function defaultVoiceConfig() {
  return { ready: true, callError: null };
}

const services = new WeakMap();

/** The voice calls of one running stand-in (one per State). */
export function voiceServiceOf(state) {
  let service = services.get(state);
  if (!service) {
    service = new VoiceService(state);
    services.set(state, service);
  }
  return service;
}

export function register(_sockets, state) {
  state.define("voice", defaultVoiceConfig);
  // Kept in slices so that a reset forgets them with everything else.
  state.define("voiceReceived", () => []);
  state.define("voiceCalls", () => new Map());
}

const OPEN = 1;

/** `samples` 16-bit little-endian samples of a sine, for audio a test sends to the client. */
export function sinePcm(samples, hz = 440, rate = 24_000) {
  const bytes = Buffer.alloc(samples * 2);
  for (let i = 0; i < samples; i++) bytes.writeInt16LE(Math.round(Math.sin((2 * Math.PI * hz * i) / rate) * 8_000), i * 2);
  return bytes;
}

class VoiceService {
  constructor(state) {
    this.state = state;
  }

  /** @type {Map<number, object>} every call since the last reset, by connection id */
  get calls() {
    return this.state.get("voiceCalls");
  }

  get received() {
    return this.state.get("voiceReceived");
  }

  config() {
    return { ...defaultVoiceConfig(), ...(this.state.get("voice") ?? {}) };
  }

  /** Takes over an authenticated session socket in voice mode. */
  accept(connection) {
    const { socket } = connection;
    const call = { ...connection, opened: Date.now() };
    this.calls.set(call.id, call);
    socket.on("message", (data, isBinary) => {
      if (isBinary) {
        this.received.push({ connection: call.id, binary: true, bytes: data.length, at: Date.now() });
        return;
      }
      let frame = null;
      try {
        frame = JSON.parse(data.toString("utf8"));
      } catch {
        frame = null;
      }
      this.received.push({ connection: call.id, binary: false, frame, raw: data.toString("utf8"), at: Date.now() });
    });
    const config = this.config();
    if (typeof config.callError === "string") this.send(call, { type: "call-error", message: config.callError });
    else if (config.ready) this.send(call, { type: "ready" });
  }

  send(call, frame) {
    if (call.socket.readyState === OPEN) call.socket.send(JSON.stringify(frame));
  }

  /** Sends `samples` samples of audio, wrapped in "audio-start" / "audio-end" unless `bare`. */
  sendAudio(call, { samples = 4_800, frames = 1, bare = false } = {}) {
    if (call.socket.readyState !== OPEN) return;
    if (!bare) this.send(call, { type: "audio-start" });
    for (let i = 0; i < frames; i++) call.socket.send(sinePcm(samples), { binary: true });
    if (!bare) this.send(call, { type: "audio-end" });
  }

  /** The open calls a control request addresses: one by id, or all. */
  targets(connectionId) {
    const all = [...this.calls.values()].filter((c) => c.socket.readyState === OPEN);
    return connectionId === undefined ? all : all.filter((c) => c.id === Number(connectionId));
  }

  describe() {
    return [...this.calls.values()].map(({ socket, ...rest }) => ({ ...rest, open: socket.readyState === OPEN }));
  }
}
