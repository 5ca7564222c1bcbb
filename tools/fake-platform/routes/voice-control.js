// Test controls of voice calls (ws/voice.js), public like the control
// endpoint. Every action takes an optional `connection` id and otherwise
// applies to every open call.
//
//   GET  /__voice/calls      open and closed calls: id, agentId, query, open
//   GET  /__voice/received   frames the clients sent: { connection, binary, bytes?, frame?, at }
//   POST /__voice/send       { frames: object[] }: JSON frames
//   POST /__voice/audio      { samples?, frames?, bare? }: PCM audio, between "audio-start" and "audio-end" unless bare
//   POST /__voice/close      { code, reason? }
//   POST /__voice/drop       ends the TCP connection without a close frame

import { ok } from "../lib/router.js";
import { voiceServiceOf } from "../ws/voice.js";

const PUBLIC = { public: true };

export function register(router) {
  const route = (method, path, handler) =>
    router.add(method, `/__voice/${path}`, ({ state, body }) => handler(voiceServiceOf(state), body ?? {}), PUBLIC);

  route("GET", "calls", (voice) => ok(voice.describe()));
  route("GET", "received", (voice) => ok(voice.received));

  route("POST", "send", (voice, body) => {
    const targets = voice.targets(body.connection);
    for (const call of targets) for (const frame of body.frames ?? []) voice.send(call, frame);
    return ok({ sent: targets.length });
  });

  route("POST", "audio", (voice, body) => {
    const targets = voice.targets(body.connection);
    for (const call of targets) voice.sendAudio(call, body);
    return ok({ sent: targets.length });
  });

  route("POST", "close", (voice, body) => {
    const targets = voice.targets(body.connection);
    for (const { socket } of targets) socket.close(Number(body.code ?? 1000), String(body.reason ?? ""));
    return ok({ closed: targets.length });
  });

  route("POST", "drop", (voice, body) => {
    const targets = voice.targets(body.connection);
    for (const { socket } of targets) socket.terminate();
    return ok({ dropped: targets.length });
  });
}
