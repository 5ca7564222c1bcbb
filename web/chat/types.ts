// Records of a chat session: what the transport produces and the chat UI renders.

export type ChatAttachmentType = "image" | "video" | "audio" | "document" | "file";

export interface ChatAttachment {
  id: string;
  type: ChatAttachmentType;
  mimeType: string;
  url: string;
  filename: string;
  size: number;
}

export interface ChatMessage {
  id: string;
  role: "user" | "assistant";
  content: string;
  timestamp: number;
  streaming?: boolean;
  /** Present only when non-empty. */
  attachments?: ChatAttachment[];
  /** Set on messages of other participants. */
  senderId?: string;
  senderName?: string;
  /**
   * The user's own message that has not reached the service for sure:
   * "pending" while it waits for the connection, or after the connection it
   * went out on was lost unanswered, until the session's history tells
   * whether it arrived; "failed" when it never left the device and can no
   * longer go (its session was replaced, not named in time, or the
   * connection ended for good), or when the history showed it missing where
   * it can no longer go, or its session is gone from the service; "unconfirmed" when it left the device and the
   * history could not tell in time whether it arrived; "unknown" when it
   * may have left the device and the history, read, cannot tell whether it
   * arrived (the service keeps no id of the client's, and where the message
   * stood is not known). Absent once sent, or once the history shows it.
   */
  delivery?: MessageDelivery;
  /** Set on a marked message whose copy could not be kept on this device: it does not outlive the page. */
  notKept?: true;
}

export type MessageDelivery = "pending" | "failed" | "unconfirmed" | "unknown";

export interface ThinkingEntry {
  kind: "thinking";
  id: string;
  text: string;
  ts: number;
}

export interface ToolTruncation {
  args?: boolean;
  progress?: boolean;
  result?: boolean;
}

/** What the service may tell about a tool call beyond its name and status. */
export interface ToolCallDetails {
  summary?: string;
  argsText?: string;
  progressText?: string;
  resultText?: string;
  isError?: boolean;
  durationMs?: number;
  truncated?: ToolTruncation;
}

export interface ToolActivityEntry extends ToolCallDetails {
  kind: "tool";
  id: string;
  toolCallId: string;
  name: string;
  /** "running", "done" or "failed" from the service; "interrupted" set locally. */
  status: string;
  ts: number;
}

export type ActivityEntry = ThinkingEntry | ToolActivityEntry;

export interface BrowserTakeover {
  /** The browser session, not the chat session. */
  sessionId: string;
  agentId: string;
  instructions: string;
  /** Open while "awaiting_human". */
  status: string;
  ts: number;
  url?: string;
  agentName?: string;
}

export type ChatSuggestionAction = { type: "reply"; text: string } | { type: "navigate"; path: string };

export interface ChatSuggestion {
  label: string;
  action: ChatSuggestionAction;
  icon?: string;
}

export interface ChatSessionSummary {
  sessionId: string;
  title?: string;
  messageCount?: number;
  preview?: string;
  lastMessageAt?: string | number;
  createdAt?: string | number;
  /** "group" marks a group conversation. */
  type?: string;
}

/** The answer of "sessions.get": the service may add fields beyond these. */
export interface ChatSession {
  sessionId?: string;
  messages?: ChatMessage[];
  [field: string]: unknown;
}

export type ChatConnectionStatus = "disconnected" | "connecting" | "authenticating" | "authenticated" | "error";

export interface ChatTransportSnapshot {
  status: ChatConnectionStatus;
  /** "thinking" while the agent works on a reply. */
  agentState: string;
  sessionId: string | null;
  mode: string;
  messages: ChatMessage[];
  error: string | null;
  /** null until the service has said. */
  daemonConnected: boolean | null;
  toolActivity: string | null;
  suggestions: ChatSuggestion[];
  activity: ActivityEntry[];
  takeovers: BrowserTakeover[];
  /**
   * Raised whenever the message list is replaced as a whole (a past session
   * loaded, a new session started), so watchers can tell history apart from
   * replies that arrive live.
   */
  historyEpoch: number;
  /** A reconnect is on its timer: the connection was lost, not closed on purpose. */
  retryScheduled: boolean;
  /**
   * The first attempt of this opening has not ended yet: the chat has never
   * been up nor failed, so it is connecting, not disconnected.
   */
  firstAttempt: boolean;
}

export interface GetTokenOptions {
  skipCache?: boolean;
}

export type GetToken = (options?: GetTokenOptions) => Promise<string | null | undefined>;

export interface ChatTransportOptions {
  chatServiceUrl: string;
  agentId: string;
  agentName?: string;
  getToken?: GetToken;
  apiKey?: string;
  clientType?: string;
  mode?: string;
  sessionId?: string;
}

/** Streaming position shared between the transport and the reducer. */
export interface ChatCursor {
  activeMessageId: string | null;
  messageCounter: number;
}
