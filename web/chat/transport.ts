// One chat session's socket: connects with the user's credentials, folds the
// service's frames into snapshots, sends the user's actions, answers requests
// over the same socket and keeps itself connected.

import { ulid } from "ulid";

import type { WaitingConversation } from "./delivery";
import { DeliveryTracker } from "./deliveryTracker";
import type { ChatClientFrame, ChatMessageFrame, ChatServerEvent } from "./frames";
import { parseServerFrame } from "./frames";
import {
  appendLocalUserMessage,
  createCursor,
  createInitialChatState,
  markRunningTools,
  patchSnapshot,
  reduceChatEvent,
  withConnectionStatus,
} from "./reducer";
import { buildChatSessionUrl, reconnectDelay } from "./sessionUrl";
import type {
  ChatAttachment,
  ChatMessage,
  ChatSession,
  ChatSessionSummary,
  ChatTransportOptions,
  ChatTransportSnapshot,
} from "./types";
import { notifyListeners } from "./listeners";
import { isStreamingDelta } from "./messageChange";
import { chatOutbox, localConversationKey, owedMessage, restoredMessage, type ChatOutbox, type OutboxLink, type OwedMessage } from "./outbox";
import { answersForAnotherSession, spansTasks, validMessages, validMessagesInTasks, validSessionSummaries } from "./records";
import { errorText } from "../ui/errorText";

export type ChatTransportListener = (snapshot: ChatTransportSnapshot) => void;

export const RPC_TIMEOUT_MS = 30_000;
/**
 * How long the service may take to name a session: from opening the socket,
 * or from asking for a new session on it. A server that accepts the
 * connection and never answers would otherwise hold the chat at
 * "connecting", and the messages typed for that session waiting, for good.
 */
export const CONNECT_TIMEOUT_MS = 15_000;
export const DEFAULT_CLIENT_TYPE = "dashboard";

/** Window events after which a dropped session is tried again at once. */
export const RECONNECT_TRIGGERS = ["online", "focus", "zelm:power-resume"] as const;

const SOCKET_CONNECTING = 0;
const SOCKET_OPEN = 1;

const CLOSE_NORMAL = 1000;
const CLOSE_ABNORMAL = 1006;
const CLOSE_AUTH_FAILED = 4001;
const CLOSE_ACCESS_DENIED = 4003;

const SOCKET_ERROR = "WebSocket connection error";
const SESSION_GONE = "Session not found";
const ANOTHER_SESSION = "The service answered with another session";

interface PendingRpc {
  resolve: (data: unknown) => void;
  reject: (error: Error) => void;
  timer: ReturnType<typeof setTimeout>;
}

/** A frame after which the agent answers nothing more until asked again: a reply's end, a failure, or the agent idle. */
const endsReplies = (frame: ChatServerEvent): boolean =>
  frame.type === "done" || frame.type === "error" || (frame.type === "status" && frame.state === "idle");

export class ChatTransport {
  readonly opts: ChatTransportOptions;
  private state: ChatTransportSnapshot;
  private readonly listeners = new Set<ChatTransportListener>();
  private ws: WebSocket | null = null;
  private reconnectAttempt = 0;
  private reconnectTimer: ReturnType<typeof setTimeout> | null = null;
  private attemptTimer: ReturnType<typeof setTimeout> | null = null;
  private windowCleanup: (() => void) | null = null;
  private disposed = false;
  /** The connection attempt in flight; concurrent callers share it. */
  private connecting: { promise?: Promise<void> } | null = null;
  /** Raised by close() and dispose(): an attempt still awaiting its token sees it and gives up. */
  private connectGeneration = 0;
  private cursor = createCursor();
  private readonly pendingRpc = new Map<string, PendingRpc>();
  private rpcCounter = 0;
  private readonly delivery: DeliveryTracker;
  /**
   * Frames carry no session id, so a reply to the conversation the user left
   * would go on in the one opened since. While a reply owed to the left one
   * may still come (`replying`: until its "done", or the agent fails or goes
   * idle), reply frames are its and are dropped, as are those under the ids
   * its replies came under. That reply is in its own session's history.
   */
  private switchedAway: { ids: Set<string>; replying: boolean } | null = null;
  /** A message went out on this socket and the agent has not finished answering it. */
  private replyOwed = false;
  /** Set while the session the user chose last is read; whatever opens a conversation meanwhile clears or replaces it. */
  private readingHistory: object | null = null;
  /** Where the messages not yet confirmed are kept, from the first opening while someone is signed in. */
  private outboxLink: OutboxLink | null = null;
  /** The id each of the user's messages went, or goes, out with. */
  private readonly clientIds = new Map<string, string>();
  /** Stands for the new conversation in the outbox until the service names its session. */
  private localConversation = localConversationKey();

  constructor(
    opts: ChatTransportOptions,
    private readonly outbox: ChatOutbox = chatOutbox,
  ) {
    this.opts = opts;
    this.state = createInitialChatState(opts.mode ?? "chat", opts.sessionId ?? null);
    this.delivery = new DeliveryTracker(
      {
        messages: () => this.state.messages,
        showMessages: (messages) => this.setState(patchSnapshot(this.state, { messages })),
        sessionLive: () => this.state.status === "authenticated",
        connectionComing: () => this.reconnectTimer !== null || this.state.status === "connecting" || this.state.status === "authenticating",
        send: (frame) => this.send(frame),
        request: (method, params, resolve, reject) => this.request(method, params, resolve, reject),
        isDisposed: () => this.disposed,
      },
      opts.sessionId ?? null,
      RPC_TIMEOUT_MS,
    );
  }

  subscribe = (listener: ChatTransportListener): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  getSnapshot = (): ChatTransportSnapshot => this.state;

  get isDisposed(): boolean {
    return this.disposed;
  }

  open(): void {
    if (this.disposed) return;
    this.reconnectAttempt = 0;
    // A fresh opening of a chat that is not up starts over at its first attempt.
    if (this.state.status !== "authenticated") this.setState(patchSnapshot(this.state, { firstAttempt: true }));
    this.outboxLink ??= this.outbox.open(this.opts.agentId, (owed) => this.restoreOwed(owed));
    this.attachWindowListeners();
    void this.connect();
  }

  close(): void {
    this.connectGeneration += 1;
    this.connecting = null;
    this.detachWindowListeners();
    this.cancelReconnect();
    this.flushPending("Transport closed");
    this.delivery.stop();
    this.dropSocket(CLOSE_NORMAL);
    this.setState(withConnectionStatus(this.state, "disconnected"));
  }

  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    this.listeners.clear();
    // What is owed stays kept for the next page or window of this account.
    this.outboxLink?.close();
    this.delivery.clear();
    this.close();
  }

  connect(): Promise<void> {
    if (this.disposed) return Promise.resolve();
    const state = this.ws?.readyState;
    if (state === SOCKET_OPEN || state === SOCKET_CONNECTING) return Promise.resolve();
    if (this.connecting?.promise) return this.connecting.promise;
    const flight: { promise?: Promise<void> } = {};
    this.connecting = flight;
    flight.promise = this.doConnect(flight);
    return flight.promise;
  }

  sendMessage(text: string, attachments?: ChatAttachment[]): void {
    if (this.disposed) return;
    const hasAttachments = !!attachments && attachments.length > 0;
    if (text.trim() === "" && !hasAttachments) return;
    this.cursor.messageCounter += 1;
    const messageId = `user-${this.cursor.messageCounter}`;
    const clientMessageId = ulid();
    const frame: ChatMessageFrame = hasAttachments
      ? { type: "message", text, attachments, clientMessageId }
      : { type: "message", text, clientMessageId };
    this.clientIds.set(messageId, clientMessageId);
    const sent = this.delivery.submit({ messageId, frame });
    this.setState(appendLocalUserMessage(this.state, messageId, text, attachments, Date.now(), sent ? undefined : "pending"));
  }

  /**
   * Sends a message that could not go once more, as a new message at the end;
   * also one the history could not tell about, at the user's word.
   */
  resendMessage(messageId: string): void {
    const message = this.dropLeftToUser(messageId);
    if (message) this.sendMessage(message.content, message.attachments);
  }

  /** Drops a message left to the user (not sent, or not told about): it is no longer shown or kept. */
  discardMessage(messageId: string): void {
    this.dropLeftToUser(messageId);
  }

  private dropLeftToUser(messageId: string): ChatMessage | null {
    if (this.disposed) return null;
    const message = this.state.messages.find((m) => m.id === messageId && (m.delivery === "failed" || m.delivery === "unknown"));
    if (!message) return null;
    this.setState({ ...this.state, messages: this.state.messages.filter((m) => m !== message) });
    return message;
  }

  /** Reads the history again for a message shown as not confirmed, and settles it by what the history holds. */
  checkMessage(messageId: string): void {
    if (!this.disposed) this.delivery.check(messageId);
  }

  /** Conversations left with messages still waiting to reach their session; a new list whenever that changes. */
  get waitingConversations(): readonly WaitingConversation[] {
    return this.delivery.waitingConversations;
  }

  switchMode(mode: string): void {
    this.setState(patchSnapshot(this.state, { mode }));
    this.send({ type: "control", action: "switch-mode", mode });
  }

  newSession(): void {
    this.readingHistory = null;
    this.leaveReplies();
    this.cursor.activeMessageId = null;
    const carried = this.delivery.leave(this.state.sessionId);
    this.delivery.startNew();
    this.localConversation = localConversationKey();
    this.setState({
      ...this.state,
      messages: carried,
      agentState: "idle",
      suggestions: [],
      activity: [],
      takeovers: [],
      sessionId: null,
      toolActivity: null,
      historyEpoch: this.state.historyEpoch + 1,
    });
    // The service must name the new session within the limit of a connection attempt.
    if (this.send({ type: "control", action: "new-session" }) && this.ws) this.awaitSession(this.ws);
  }

  cancel(): void {
    this.send({ type: "control", action: "cancel" });
    this.setState(
      patchSnapshot(this.state, {
        messages: this.endActiveMessage(),
        activity: markRunningTools(this.state.activity, "interrupted"),
        agentState: "idle",
        toolActivity: null,
      }),
    );
  }

  sendRpc<T = unknown>(method: string, params: Record<string, unknown>): Promise<T> {
    return new Promise<T>((resolve, reject) => this.request(method, params, resolve as (data: unknown) => void, reject));
  }

  /** A request whose answer is handled as its frame arrives, before any frame after it. */
  private request(method: string, params: Record<string, unknown>, resolve: (data: unknown) => void, reject: (error: Error) => void): void {
    if (this.ws?.readyState !== SOCKET_OPEN) {
      reject(new Error("WebSocket not connected"));
      return;
    }
    this.rpcCounter += 1;
    const id = `req-${this.rpcCounter}`;
    const timer = setTimeout(() => {
      if (this.pendingRpc.delete(id)) reject(new Error(`Request ${method} timed out`));
    }, RPC_TIMEOUT_MS);
    this.pendingRpc.set(id, { resolve, reject, timer });
    if (!this.send({ type: "req", id, method, params })) {
      clearTimeout(timer);
      this.pendingRpc.delete(id);
      reject(new Error("WebSocket not connected"));
    }
  }

  async listSessions(agentId: string, channel?: string): Promise<ChatSessionSummary[]> {
    const params: Record<string, unknown> = { agentId };
    if (channel) params.channel = channel;
    const data = await this.sendRpc<{ sessions?: ChatSessionSummary[] } | null>("sessions.list", params);
    const sessions = validSessionSummaries(data?.sessions);
    return agentId === this.opts.agentId ? this.delivery.withWaiting(sessions) : sessions;
  }

  getSession(sessionId: string): Promise<ChatSession | null | undefined> {
    return this.sendRpc<ChatSession | null | undefined>("sessions.get", { sessionId });
  }

  /**
   * Opens a past session with its history. Rejects when it cannot be read or
   * the service no longer has it. A read answered after the user chose
   * another conversation is dropped, failed or not: the one chosen last stays.
   */
  async loadSession(sessionId: string): Promise<void> {
    const reading = {};
    this.readingHistory = reading;
    const replaced = () => this.disposed || this.readingHistory !== reading;
    let session: ChatSession | null | undefined;
    try {
      session = await this.getSession(sessionId);
    } catch (error) {
      if (replaced()) return;
      throw error;
    }
    if (replaced()) return;
    if (typeof session !== "object" || session === null) {
      // What it still owed has nowhere to go: it comes back where the user is.
      const back = this.delivery.giveBack(sessionId);
      if (back.length > 0) this.setState(patchSnapshot(this.state, { messages: [...this.state.messages, ...back] }));
      throw new Error(SESSION_GONE);
    }
    if (answersForAnotherSession(session, sessionId)) throw new Error(ANOTHER_SESSION);
    let messages: ChatMessage[];
    if (spansTasks(session.messages)) {
      messages = await validMessagesInTasks(session.messages);
      if (replaced()) return;
    } else {
      messages = validMessages(session.messages);
    }
    this.readingHistory = null;
    this.leaveReplies();
    this.cursor.activeMessageId = null;
    const carried = this.delivery.leave(this.state.sessionId);
    const parked = this.delivery.enter(sessionId, session.messages);
    this.setState({
      ...this.state,
      sessionId,
      messages: [...messages, ...(parked ?? []), ...carried],
      agentState: "idle",
      suggestions: [],
      toolActivity: null,
      activity: [],
      takeovers: [],
      historyEpoch: this.state.historyEpoch + 1,
    });
    this.send({ type: "control", action: "resume-session", sessionId });
    if (parked) this.delivery.takeUp(session.messages);
  }

  private async doConnect(flight: object): Promise<void> {
    try {
      if (this.disposed) return;
      const generation = this.connectGeneration;
      this.cancelReconnect();
      this.dropSocket();
      this.flushPending("Reconnecting");
      this.setState(withConnectionStatus(this.state, "connecting", { error: null }));

      const { chatServiceUrl, apiKey, getToken } = this.opts;
      try {
        buildChatSessionUrl(chatServiceUrl, { agentId: "", mode: "", client: "" });
      } catch {
        this.failForGood("Invalid chat service URL");
        return;
      }

      let token: string | undefined;
      if (!apiKey) {
        if (!getToken) {
          this.failForGood("No auth method configured");
          return;
        }
        const value = await this.fetchToken(getToken);
        if (this.disposed || generation !== this.connectGeneration) return;
        if (!value) {
          this.failForGood("No auth token available");
          return;
        }
        token = value;
      }
      this.openSocket(apiKey, token);
    } finally {
      // Cleared the moment the attempt ends (synchronously when nothing was
      // awaited), so an event handled right after it can start the next one.
      if (this.connecting === flight) this.connecting = null;
    }
  }

  private openSocket(apiKey: string | undefined, token: string | undefined): void {
    const url = buildChatSessionUrl(this.opts.chatServiceUrl, {
      apiKey,
      token,
      agentId: this.opts.agentId,
      agentName: this.opts.agentName,
      mode: this.state.mode,
      client: this.opts.clientType ?? DEFAULT_CLIENT_TYPE,
      sessionId: this.state.sessionId,
    });
    let ws: WebSocket;
    try {
      ws = new WebSocket(url);
    } catch (error) {
      this.fail(errorText(error, "WebSocket open failed"));
      this.scheduleReconnect();
      return;
    }
    this.ws = ws;
    // Nothing of a left conversation's reply arrives on a new socket.
    this.switchedAway = null;
    this.replyOwed = false;
    this.attachSocketHandlers(ws);
    this.awaitSession(ws);
  }

  /**
   * A socket on which the service names no session in time counts as lost:
   * what waits for that session says it was not sent or not confirmed, and
   * the connection starts over.
   */
  private awaitSession(ws: WebSocket): void {
    this.clearAttemptTimer();
    this.attemptTimer = setTimeout(() => {
      this.attemptTimer = null;
      if (this.ws !== ws) return;
      this.delivery.noSessionComing();
      this.dropSocket();
      this.connectionEnded(CLOSE_ABNORMAL, "", false);
    }, CONNECT_TIMEOUT_MS);
  }

  private async fetchToken(getToken: NonNullable<ChatTransportOptions["getToken"]>): Promise<string | null> {
    try {
      return (await getToken({ skipCache: true })) || null;
    } catch {
      try {
        return (await getToken()) || null;
      } catch {
        return null;
      }
    }
  }

  private attachSocketHandlers(ws: WebSocket): void {
    // A socket that has been closed or replaced may still deliver events; only the current one counts.
    const current = () => this.ws === ws && !this.disposed;
    ws.onopen = () => {
      if (!current()) return;
      this.reconnectAttempt = 0;
      this.setState(withConnectionStatus(this.state, "authenticating"));
    };
    ws.onmessage = (event: MessageEvent) => {
      if (current()) this.handleServerMessage(event.data);
    };
    let socketError = false;
    ws.onerror = () => {
      if (!current()) return;
      socketError = true;
      this.setState(patchSnapshot(this.state, { error: SOCKET_ERROR }));
    };
    ws.onclose = (event: CloseEvent) => {
      if (!current()) return;
      this.ws = null;
      this.connectionEnded(event.code, event.reason, socketError);
    };
  }

  private connectionEnded(code: number, reason: string, socketError: boolean): void {
    this.clearAttemptTimer();
    this.flushPending("WebSocket closed");
    this.delivery.connectionLost();
    // The rest of a reply cut off here never arrives on the next socket:
    // the reply ends, and so does the agent's working state, or the next
    // id-less reply would be glued onto it and "Thinking" would stay.
    this.setState(
      patchSnapshot(this.state, {
        messages: this.endActiveMessage(),
        agentState: "idle",
        toolActivity: null,
        activity: markRunningTools(this.state.activity, "interrupted"),
      }),
    );
    this.handleClose(code, reason, socketError);
  }

  private handleClose(code: number, reason: string, socketError: boolean): void {
    switch (code) {
      case CLOSE_AUTH_FAILED:
        this.failForGood("Authentication failed");
        return;
      case CLOSE_ACCESS_DENIED:
        this.failForGood(reason || "Access denied");
        return;
      case CLOSE_NORMAL:
        this.setState(withConnectionStatus(this.state, "disconnected"));
        this.delivery.noSessionComing();
        return;
      default:
        // A lost connection is the cause now: an error the service reported
        // on the old socket no longer describes the state.
        this.setState(withConnectionStatus(this.state, "disconnected", { error: socketError ? SOCKET_ERROR : null }));
        this.scheduleReconnect();
    }
  }

  private handleServerMessage(data: unknown): void {
    const frame = parseServerFrame(data);
    if (!frame) return;
    if (frame.type === "res") {
      const pending = this.pendingRpc.get(frame.id);
      if (!pending) return;
      clearTimeout(pending.timer);
      this.pendingRpc.delete(frame.id);
      if (frame.ok) pending.resolve(frame.data);
      else pending.reject(new Error(frame.error || "Request failed"));
      return;
    }
    if (this.isLeftBehind(frame)) return;
    if (endsReplies(frame)) this.replyOwed = false;
    const cursor = { ...this.cursor };
    let next: ChatTransportSnapshot;
    try {
      next = reduceChatEvent(this.state, frame, cursor);
    } catch {
      return;
    }
    this.cursor = cursor;
    this.setState(next);
    if (frame.type === "session") {
      this.clearAttemptTimer();
      this.delivery.sessionConfirmed(frame.sessionId);
      this.keepOwed();
    }
  }

  /** Remembers the replies of the conversation being left, whose frames may still arrive. */
  private leaveReplies(): void {
    const away = this.switchedAway;
    const ids = away?.ids ?? new Set<string>();
    const streamingIds = this.state.messages.filter((m) => m.streaming).map((m) => m.id);
    if (this.cursor.activeMessageId !== null) streamingIds.push(this.cursor.activeMessageId);
    for (const id of streamingIds) ids.add(id);
    const working = streamingIds.length > 0 || this.state.agentState === "thinking" || this.replyOwed;
    this.switchedAway = { ids, replying: working || (away?.replying ?? false) };
    this.replyOwed = false;
  }

  /** Whether a frame belongs to a reply of a conversation the user has left. */
  private isLeftBehind(frame: ChatServerEvent): boolean {
    const away = this.switchedAway;
    if (!away) return false;
    const ending = endsReplies(frame);
    if (frame.type !== "message" && frame.type !== "done" && frame.type !== "agent-thinking") {
      if (ending) away.replying = false;
      return false;
    }
    const id = frame.type === "agent-thinking" ? frame.id : frame.messageId;
    const known = id !== undefined && away.ids.has(id);
    if (!known && !away.replying) return false;
    if (id !== undefined) away.ids.add(id);
    if (ending) away.replying = false;
    return true;
  }

  /** Ends the message that is streaming now, if any: the messages afterwards. */
  private endActiveMessage(): ChatMessage[] {
    const active = this.cursor.activeMessageId;
    this.cursor.activeMessageId = null;
    const messages = this.state.messages;
    const index = active === null ? -1 : messages.findIndex((m) => m.id === active && m.streaming);
    if (index < 0) return messages;
    const next = messages.slice();
    next[index] = { ...messages[index], streaming: false };
    return next;
  }

  /** Sends while the socket is open; anything else is dropped. */
  private send(frame: ChatClientFrame): boolean {
    const ws = this.ws;
    if (!ws || ws.readyState !== SOCKET_OPEN) return false;
    try {
      ws.send(JSON.stringify(frame));
    } catch {
      return false;
    }
    if (frame.type === "message") this.replyOwed = true;
    return true;
  }

  private fail(error: string): void {
    this.setState(withConnectionStatus(this.state, "error", { error }));
  }

  /** A failure after which no retry is scheduled. */
  private failForGood(error: string): void {
    this.fail(error);
    this.delivery.noSessionComing();
  }

  private dropSocket(code?: number): void {
    const ws = this.ws;
    if (!ws) return;
    this.ws = null;
    this.clearAttemptTimer();
    this.delivery.connectionLost();
    try {
      if (code === undefined) ws.close();
      else ws.close(code);
    } catch {
      // The socket may already be closing; it is no longer ours either way.
    }
  }

  private flushPending(reason: string): void {
    if (this.pendingRpc.size === 0) return;
    const pending = [...this.pendingRpc.values()];
    this.pendingRpc.clear();
    for (const { reject, timer } of pending) {
      clearTimeout(timer);
      reject(new Error(reason));
    }
  }

  private scheduleReconnect(): void {
    if (this.disposed) return;
    this.cancelReconnect();
    this.reconnectAttempt += 1;
    this.reconnectTimer = setTimeout(() => {
      this.reconnectTimer = null;
      this.setState(patchSnapshot(this.state, { retryScheduled: false }));
      void this.connect();
    }, reconnectDelay(this.reconnectAttempt));
    this.setState(patchSnapshot(this.state, { retryScheduled: true }));
  }

  private clearAttemptTimer(): void {
    if (this.attemptTimer === null) return;
    clearTimeout(this.attemptTimer);
    this.attemptTimer = null;
  }

  private cancelReconnect(): void {
    if (this.reconnectTimer === null) return;
    clearTimeout(this.reconnectTimer);
    this.reconnectTimer = null;
    this.setState(patchSnapshot(this.state, { retryScheduled: false }));
  }

  private attachWindowListeners(): void {
    if (this.windowCleanup || typeof window === "undefined") return;
    const retry = () => {
      this.reconnectAttempt = 0;
      if (this.ws?.readyState === SOCKET_OPEN) return;
      this.cancelReconnect();
      void this.connect();
    };
    for (const name of RECONNECT_TRIGGERS) window.addEventListener(name, retry);
    this.windowCleanup = () => {
      for (const name of RECONNECT_TRIGGERS) window.removeEventListener(name, retry);
    };
  }

  private detachWindowListeners(): void {
    this.windowCleanup?.();
    this.windowCleanup = null;
  }

  private setState(next: ChatTransportSnapshot): void {
    if (next === this.state) return;
    const previous = this.state;
    this.state = next;
    notifyListeners(this.listeners, next);
    if (!isStreamingDelta(previous, next)) this.keepOwed();
  }

  /** Writes down what the user's messages owe their sessions now; those on screen that could not be kept say so. */
  private keepOwed(): void {
    if (!this.outboxLink || this.disposed) return;
    const owed = this.delivery
      .owed()
      .flatMap(
        ({ sessionId, message, standing }) =>
          owedMessage(message, this.clientIds.get(message.id), sessionId ?? this.localConversation, standing) ?? [],
      );
    const notKept = this.outboxLink.keep(owed);
    const { messages } = this.state;
    const says = (m: ChatMessage) => m.delivery !== undefined && notKept.has(this.clientIds.get(m.id) ?? "");
    if (!messages.some((m) => (m.notKept === true) !== says(m))) return;
    this.setState(
      patchSnapshot(this.state, {
        messages: messages.map((m) => {
          if ((m.notKept === true) === says(m)) return m;
          const { notKept: _was, ...rest } = m;
          return says(m) ? { ...rest, notKept: true } : rest;
        }),
      }),
    );
  }

  /** Takes up messages an earlier page, or a window since closed, left owing their sessions. */
  private restoreOwed(owed: OwedMessage[]): void {
    if (this.disposed) return;
    for (const kept of owed) {
      this.cursor.messageCounter += 1;
      const messageId = `user-${this.cursor.messageCounter}`;
      this.clientIds.set(messageId, kept.clientMessageId);
      const { sessionId, message, sent } = restoredMessage(kept, messageId);
      this.delivery.restore(sessionId, message, sent);
    }
    // The session list reads the conversations waiting with the next snapshot.
    this.setState({ ...this.state });
  }
}
