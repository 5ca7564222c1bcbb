// The chat session as the chat screens read it.

import { useMemo } from "react";

import { useChatTransport, type ChatTransportActions } from "./useChatTransport";
import type {
  ActivityEntry,
  BrowserTakeover,
  ChatAttachment,
  ChatMessage,
  ChatSuggestion,
  ChatTransportOptions,
} from "./types";

export type AgentChatOptions = Omit<ChatTransportOptions, "mode">;

export interface AgentChatActions
  extends Pick<
    ChatTransportActions,
    | "connect"
    | "disconnect"
    | "newSession"
    | "cancel"
    | "listSessions"
    | "getSession"
    | "loadSession"
    | "resendMessage"
    | "checkMessage"
    | "discardMessage"
  > {
  /** Sends the text trimmed; blank text without attachments sends nothing. */
  sendMessage: (text: string, attachments?: ChatAttachment[]) => void;
}

export interface AgentChatSession extends AgentChatActions {
  isConnected: boolean;
  isDaemonConnected: boolean | null;
  isStreaming: boolean;
  isLoading: boolean;
  /** The first attempt has not ended: never up yet, and nothing has failed. */
  isConnecting: boolean;
  /** Down, and coming back by itself: connecting now or a retry on its timer. */
  isReconnecting: boolean;
  messages: ChatMessage[];
  sessionId: string | null;
  error: string | null;
  toolActivity: string | null;
  suggestions: ChatSuggestion[];
  activity: ActivityEntry[];
  takeovers: BrowserTakeover[];
}

export function useAgentChat(options: AgentChatOptions): AgentChatSession {
  const chat = useChatTransport({ ...options, mode: "chat" });
  const { connect, disconnect, newSession, cancel, listSessions, getSession, loadSession, resendMessage, checkMessage, discardMessage } = chat;
  const send = chat.sendMessage;

  const actions = useMemo<AgentChatActions>(
    () => ({
      connect,
      disconnect,
      newSession,
      cancel,
      listSessions,
      getSession,
      loadSession,
      resendMessage,
      checkMessage,
      discardMessage,
      sendMessage: (text, attachments) => {
        const hasAttachments = !!attachments && attachments.length > 0;
        if (text.trim() === "" && !hasAttachments) return;
        send(text.trim(), attachments);
      },
    }),
    [connect, disconnect, newSession, cancel, listSessions, getSession, loadSession, resendMessage, checkMessage, discardMessage, send],
  );

  const { status, agentState, daemonConnected, messages, sessionId, error, toolActivity, suggestions, activity, takeovers, retryScheduled, firstAttempt } =
    chat;
  return useMemo(
    () => ({
      ...actions,
      isConnected: status === "authenticated",
      isDaemonConnected: daemonConnected,
      isStreaming: agentState === "thinking" || messages.some((m) => m.streaming === true),
      isLoading: firstAttempt || status === "connecting" || status === "authenticating",
      isConnecting: firstAttempt,
      isReconnecting: !firstAttempt && (status === "connecting" || status === "authenticating" || retryScheduled),
      messages,
      sessionId,
      error,
      toolActivity,
      suggestions,
      activity,
      takeovers,
    }),
    [actions, status, agentState, daemonConnected, messages, sessionId, error, toolActivity, suggestions, activity, takeovers, retryScheduled, firstAttempt],
  );
}
