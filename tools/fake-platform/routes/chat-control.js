// Test controls of the chat session socket (ws/chat.js), public like the
// control endpoint. Every action takes an optional `connection` id and
// otherwise applies to every open chat connection.
//
//   GET  /__chat/connections   open and closed connections: id, agentId, query, sessionId, open
//   GET  /__chat/received      frames the clients sent: { connection, frame, raw }
//   GET  /__chat/stalled       requests held back by stallMethods
//   POST /__chat/send          { frames?: object[], raw?: string[], binary?: string[] }
//   POST /__chat/stream        { text, parts?, messageId?, withId? }: a streamed reply
//   POST /__chat/answer        { id, data?, error? }: settle a stalled request; request
//                              ids are each client's own, so where open connections
//                              of several clients hold that id, `connection` says whose
//   POST /__chat/close         { code, reason? }
//   POST /__chat/drop          ends the TCP connection without a close frame

import { ok, fail } from "../lib/router.js";
import { chatServiceOf } from "../ws/chat.js";

const PUBLIC = { public: true };

export function register(router) {
  const route = (method, path, handler) =>
    router.add(method, `/__chat/${path}`, ({ state, body }) => handler(chatServiceOf(state), body ?? {}), PUBLIC);

  route("GET", "connections", (chat) => ok(chat.describe()));
  route("GET", "received", (chat) => ok(chat.received));
  route("GET", "stalled", (chat) => ok([...chat.stalled.values()]));

  route("POST", "send", (chat, body) => {
    const targets = chat.targets(body.connection);
    for (const { socket } of targets) {
      for (const frame of body.frames ?? []) socket.send(JSON.stringify(frame));
      for (const text of body.raw ?? []) socket.send(String(text));
      for (const text of body.binary ?? []) socket.send(Buffer.from(String(text)), { binary: true });
    }
    return ok({ sent: targets.length });
  });

  route("POST", "stream", (chat, body) => {
    if (typeof body.text !== "string") return fail(400, "text is required");
    const ids = chat.targets(body.connection).map((connection) => chat.streamReply(connection, body));
    return ok({ messageIds: ids });
  });

  route("POST", "answer", (chat, body) => {
    const held = [...chat.stalled.entries()].filter(
      ([, r]) => r.id === body.id && (body.connection === undefined || r.connection === Number(body.connection)),
    );
    const waiting = held.filter(([, r]) => chat.targets(r.connection).length > 0).map(([, r]) => r.connection);
    // One answer for the requests of several clients would hand each the others' data.
    if (waiting.length > 1) return fail(409, `Request ${body.id} is held on connections ${waiting.join(", ")}: name the connection`);
    for (const [key, request] of held) {
      chat.stalled.delete(key);
      const connection = chat.targets(request.connection)[0];
      if (!connection) continue;
      const answer = typeof body.error === "string"
        ? { type: "res", id: request.id, ok: false, error: body.error }
        : { type: "res", id: request.id, ok: true, data: body.data };
      chat.send(connection, answer);
    }
    return ok({ answered: held.length });
  });

  route("POST", "close", (chat, body) => {
    const code = Number(body.code ?? 1000);
    const targets = chat.targets(body.connection);
    for (const { socket } of targets) socket.close(code, String(body.reason ?? ""));
    return ok({ closed: targets.length });
  });

  route("POST", "drop", (chat, body) => {
    const targets = chat.targets(body.connection);
    for (const { socket } of targets) socket.terminate();
    return ok({ dropped: targets.length });
  });
}
