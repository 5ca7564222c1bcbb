// The chat service's session socket at /zelm/session. It authenticates by the
// token (or API key) in the query, opens with the session and daemon-status
// frames, answers each message with a streamed echo (or a scripted list of
// frames), serves "sessions.list" and "sessions.get", and keeps each session's
// messages so that a later "sessions.get" returns them.
//
// Behaviour is set through the state slice "chat" (PUT /__control/state/chat,
// restored by /__control/reset):
//   daemonConnected   sent in "daemon-status" after the session frame (false
//                     anyway for a known agent that is stopped or self-hosted
//                     and never connected)
//   replyParts        how many message frames an echo is split into
//   script            frames sent for every user message instead of the echo
//   stallMethods      request methods that are never answered
//   failMethods       method -> error text of a failed answer
//   closeOnConnect    { code, reason } to close with right after the upgrade
//   rejectedTokens    tokens closed with 4001
//   deniedAgents      agent id -> reason of a 4003 close
//   sessions          past sessions: { sessionId, agentId, title?, messages };
//                     "sessions.list" names only those that hold a message
//   withholdNewSession  "new-session" gets no session frame (the call start's wait runs out)
//   withholdSession   a new connection gets neither the session nor the
//                     daemon-status frame: the session is never confirmed
//   dropOnMessage     one entry per coming message frame, taken in turn: the
//                     connection ends without a close frame as the message
//                     arrives, and "lose" loses it on the way (neither kept
//                     nor recorded) while "keep" keeps it in the session
//                     unanswered; after a "lose" the connection lives on for
//                     a moment, so of several frames a client sent together
//                     the first is lost and the rest are handled
//   keepClientIds     false: user messages are stored without the id their
//                     client gave, as a service built to the plain message
//                     frame stores them
//
// Connections in mode "voice" go to the voice calls (ws/voice.js) once their
// credentials passed.
//
// Tests act on live connections through the public routes under /__chat/
// (routes/chat-control.js): list connections and received frames, send frames
// or raw text, stream a reply, answer a stalled request, close with a code and
// drop the connection without a close frame.

import { workspaceOf } from "../lib/tokens.js";
import { allAgents } from "../routes/agents.js";
import { voiceServiceOf } from "./voice.js";

export const CHAT_SESSION_PATH = "/zelm/session";

export function defaultChatConfig() {
  return {
    daemonConnected: true,
    replyParts: 3,
    script: null,
    stallMethods: [],
    failMethods: {},
    closeOnConnect: null,
    rejectedTokens: [],
    deniedAgents: {},
    sessions: [],
    withholdNewSession: false,
    withholdSession: false,
    dropOnMessage: [],
    keepClientIds: true,
  };
}

const services = new WeakMap();

/** The chat service of one running stand-in (one per State). */
export function chatServiceOf(state) {
  let service = services.get(state);
  if (!service) {
    service = new ChatService(state);
    services.set(state, service);
  }
  return service;
}

export function register(sockets, state) {
  state.define("chat", defaultChatConfig);
  // Kept in slices so that a reset forgets them with everything else.
  state.define("chatReceived", () => []);
  state.define("chatStalled", () => new Map());
  const service = chatServiceOf(state);
  // Accepted in the caller's workspace, so an agent of it is the one whose state the opening frames report.
  sockets.on(CHAT_SESSION_PATH, (socket, _request, { url }) =>
    state.within(workspaceOf(url.searchParams.get("token")), () => service.accept(socket, url)),
  );
}

const OPEN = 1;
/** How long a connection that lost a message lives on for the frames sent with it. */
const LOSE_GRACE_MS = 50;

class ChatService {
  constructor(state) {
    this.state = state;
    /** @type {Map<number, Connection>} */
    this.connections = new Map();
    this.nextConnection = 0;
    this.nextSession = 0;
    this.nextMessage = 0;
  }

  /** Every frame a client sent, in arrival order. */
  get received() {
    return this.state.get("chatReceived");
  }

  /** Requests held back by stallMethods, by "<connection>:<id>". */
  get stalled() {
    return this.state.get("chatStalled");
  }

  config() {
    return { ...defaultChatConfig(), ...(this.state.get("chat") ?? {}) };
  }

  accept(socket, url) {
    const query = url.searchParams;
    const connection = {
      id: ++this.nextConnection,
      socket,
      query: url.search,
      agentId: query.get("agentId") ?? "",
      agentName: query.get("agentName"),
      mode: query.get("mode") ?? "chat",
      client: query.get("client"),
      credential: query.has("apiKey") ? "key" : "user",
      sessionId: null,
    };
    this.connections.set(connection.id, connection);
    socket.on("close", () => this.connections.delete(connection.id));
    socket.on("message", (data, isBinary) => this.onFrame(connection, data, isBinary));

    const config = this.config();
    const credential = query.get("apiKey") || query.get("token");
    if (!credential || config.rejectedTokens.includes(credential)) {
      socket.close(4001, "Authentication failed");
      return;
    }
    const denied = config.deniedAgents[connection.agentId];
    if (denied !== undefined || !connection.agentId) {
      socket.close(4003, denied ?? "agentId is required");
      return;
    }
    if (config.closeOnConnect) {
      socket.close(config.closeOnConnect.code, config.closeOnConnect.reason ?? "");
      return;
    }
    if (connection.mode === "voice") {
      voiceServiceOf(this.state).accept(connection);
      return;
    }
    const resumed = query.get("sessionId");
    connection.sessionId = resumed && this.findSession(resumed) ? resumed : this.createSession(connection.agentId);
    if (config.withholdSession) return;
    this.send(connection, { type: "session", sessionId: connection.sessionId });
    this.send(connection, { type: "daemon-status", connected: config.daemonConnected && !this.agentStopped(connection.agentId) });
  }

  /**
   * A known agent that is not running, or a self-hosted one whose runtime has
   * never connected, has no runtime to connect; unknown ids follow the
   * configuration.
   */
  agentStopped(agentId) {
    if (!this.state.has("agents")) return false;
    const agent = allAgents(this.state).find((a) => a.agentId === agentId);
    if (agent === undefined) return false;
    const neverConnected = agent.hostingType === "self-hosted" && !agent.connectionStatus?.lastSeen;
    return neverConnected || ["stopped", "stopping", "failed", "deleted"].includes(agent.status);
  }

  onFrame(connection, data, isBinary) {
    if (connection.mode === "voice") return;
    let frame;
    try {
      frame = isBinary ? null : JSON.parse(data.toString("utf8"));
    } catch {
      frame = null;
    }
    const drop = frame?.type === "message" ? this.takeDrop() : undefined;
    if (drop === "lose") {
      // Frames the client sent with it, arriving in the same moment, are still handled.
      setTimeout(() => connection.socket.terminate(), LOSE_GRACE_MS);
      return;
    }
    this.received.push({ connection: connection.id, frame, raw: isBinary ? null : data.toString("utf8") });
    if (!frame || typeof frame !== "object") return;
    if (drop === "keep") {
      this.keepUserMessage(connection, frame);
      connection.socket.terminate();
    } else if (frame.type === "message") this.onMessage(connection, frame);
    else if (frame.type === "req") this.onRequest(connection, frame);
    else if (frame.type === "control") this.onControl(connection, frame);
  }

  /** The next entry of dropOnMessage, taken out of the configuration. */
  takeDrop() {
    const pending = this.state.get("chat")?.dropOnMessage;
    return Array.isArray(pending) ? pending.shift() : undefined;
  }

  /** Stores a user message, with the id its client gave it unless the configuration says otherwise, as the service keeps it. */
  keepUserMessage(connection, frame) {
    const message = { id: `u_${++this.nextMessage}`, role: "user", content: String(frame.text ?? ""), timestamp: Date.now() };
    if (typeof frame.clientMessageId === "string" && this.config().keepClientIds) message.clientMessageId = frame.clientMessageId;
    this.findSession(connection.sessionId)?.messages.push(message);
  }

  onMessage(connection, frame) {
    this.keepUserMessage(connection, frame);
    const config = this.config();
    if (Array.isArray(config.script)) {
      for (const scripted of config.script) this.send(connection, scripted);
      return;
    }
    this.streamReply(connection, { text: `Echo: ${frame.text ?? ""}`, parts: config.replyParts });
  }

  /** A reply streamed as `parts` deltas under one message id, then "final", "done" and idle. */
  streamReply(connection, { text, parts = 3, messageId, withId = true }) {
    const id = messageId ?? `m_${++this.nextMessage}`;
    const count = Math.max(1, Math.min(Number(parts) || 1, text.length || 1));
    const size = Math.ceil(text.length / count);
    this.send(connection, { type: "status", state: "thinking" });
    for (let i = 0; i < count; i++) {
      const delta = { type: "message", text: text.slice(i * size, (i + 1) * size) };
      if (withId) delta.messageId = id;
      this.send(connection, delta);
    }
    const final = { type: "message", text, final: true };
    if (withId) final.messageId = id;
    this.send(connection, final);
    this.send(connection, withId ? { type: "done", messageId: id } : { type: "done" });
    this.send(connection, { type: "status", state: "idle" });
    this.findSession(connection.sessionId)?.messages.push({ id, role: "assistant", content: text, timestamp: Date.now() });
    return id;
  }

  onRequest(connection, frame) {
    const config = this.config();
    const { id, method, params = {} } = frame;
    if (config.stallMethods.includes(method)) {
      this.stalled.set(`${connection.id}:${id}`, { connection: connection.id, id, method, params });
      return;
    }
    if (typeof config.failMethods[method] === "string") {
      this.send(connection, { type: "res", id, ok: false, error: config.failMethods[method] });
      return;
    }
    if (method === "sessions.list") {
      // Like the real service, a session is listed once it holds a message:
      // every connection opens a fresh one, and empty ones would bury the history.
      const sessions = this.sessions()
        .filter((s) => s.agentId === params.agentId && s.messages.length > 0)
        .map(({ sessionId, title, messages }) => ({ sessionId, title, messageCount: messages.length }))
        .reverse();
      this.send(connection, { type: "res", id, ok: true, data: { sessions } });
    } else if (method === "sessions.get") {
      this.send(connection, { type: "res", id, ok: true, data: this.findSession(params.sessionId) ?? null });
    } else {
      this.send(connection, { type: "res", id, ok: false, error: `Unknown method ${method}` });
    }
  }

  onControl(connection, frame) {
    if (frame.action === "new-session") {
      if (this.config().withholdNewSession) return;
      connection.sessionId = this.createSession(connection.agentId);
      this.send(connection, { type: "session", sessionId: connection.sessionId });
    } else if (frame.action === "resume-session" && this.findSession(frame.sessionId)) {
      connection.sessionId = frame.sessionId;
    } else if (frame.action === "switch-mode" && typeof frame.mode === "string") {
      connection.mode = frame.mode;
      this.send(connection, { type: "mode-changed", mode: frame.mode });
    } else if (frame.action === "cancel") {
      this.send(connection, { type: "done" });
    }
  }

  sessions() {
    const config = this.state.get("chat");
    if (!Array.isArray(config.sessions)) config.sessions = [];
    return config.sessions;
  }

  findSession(sessionId) {
    return sessionId ? this.sessions().find((s) => s.sessionId === sessionId) : undefined;
  }

  createSession(agentId) {
    const sessionId = `ses_${++this.nextSession}`;
    this.sessions().push({ sessionId, agentId, title: `Session ${this.nextSession}`, messages: [] });
    return sessionId;
  }

  send(connection, frame) {
    if (connection.socket.readyState === OPEN) connection.socket.send(JSON.stringify(frame));
  }

  /** The open connections a control request addresses: one by id, or all. */
  targets(connectionId) {
    const all = [...this.connections.values()].filter((c) => c.socket.readyState === OPEN);
    return connectionId === undefined ? all : all.filter((c) => c.id === Number(connectionId));
  }

  describe() {
    return [...this.connections.values()].map(({ socket, ...rest }) => ({ ...rest, open: socket.readyState === OPEN }));
  }
}
