import { useCallback, useEffect, useMemo, useState } from "react";
import { Menu } from "lucide-react";
import { useNavigate } from "react-router";

import { useChatApi, type Agent } from "../../api";
import { getChatServiceUrl } from "../../config";
import { DESKTOP_CLIENT_TYPE } from "../DesktopChatWarmup";
import { setLastAgentId } from "../lastAgent";
import { useAuthOrg } from "../notifications/useAuthOrg";
import { useUnreadTitle } from "../notifications/useUnreadTitle";
import type { AgentConnection } from "../popoutSync";
import { agentConversationId, useChatUiStore, type ChatUiState, type ConversationDescriptor } from "../store";
import type { ChatSuggestion } from "../types";
import { useStableGetToken } from "../../auth";
import { useWarmAgentChat, useWarmupTarget } from "../warmup";
import type { GetPresignedUrls } from "./attachments";
import { useChatCall } from "./callDock";
import { ChatPanel } from "./ChatPanel";
import { ChromeIconButton } from "./ChromeIconButton";
import { ConversationRail } from "./ConversationRail";
import { exportChatMarkdown } from "./exportChatMarkdown";
import { isAppPath } from "../../ui/markdown/links";
import { createMarkdownComponents } from "../../ui/markdown/markdownComponents";
import { ReconnectBanner } from "./ReconnectBanner";
import { useWindowFocused, useVisibleConversation } from "./useChatViewFocus";
import { useResumeLastSession } from "./useResumeLastSession";
import { useWideLayout } from "./useWideLayout";

export interface AgentChatViewProps {
  agentId: string;
  agentName: string;
  agent?: Agent | null;
  popout?: boolean;
}

const totalUnread = (state: ChatUiState) => {
  let total = 0;
  for (const conversation of Object.values(state.conversations)) total += conversation.unreadCount ?? 0;
  return total;
};

/** Cmd+K or Ctrl+K, wherever the focus is. */
function useNewSessionShortcut(newSession: () => void) {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if ((event.metaKey || event.ctrlKey) && !event.altKey && (event.key === "k" || event.key === "K")) {
        event.preventDefault();
        newSession();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [newSession]);
}

export function AgentChatView({ agentId, agentName, agent, popout = false }: AgentChatViewProps) {
  const chatServiceUrl = getChatServiceUrl();
  const getToken = useStableGetToken();
  useWarmupTarget(agentId, agentName);
  const session = useWarmAgentChat({ agentId, agentName, chatServiceUrl, getToken, clientType: DESKTOP_CLIENT_TYPE });
  const { orgId } = useAuthOrg();
  useEffect(() => {
    if (agentId && orgId) setLastAgentId(orgId, agentId);
  }, [agentId, orgId]);

  const historyReady = useResumeLastSession(agentId, session);

  const conversationId = agentConversationId(agentId);
  const focused = useWindowFocused();
  useVisibleConversation(conversationId, focused, session.messages.length);
  const unreadCount = useChatUiStore(useCallback((s: ChatUiState) => s.conversations[conversationId]?.unreadCount ?? 0, [conversationId]));
  useUnreadTitle({ unreadCount: useChatUiStore(totalUnread) });

  const { newSession, sendMessage, cancel, connect, disconnect } = session;
  useNewSessionShortcut(newSession);

  const navigate = useNavigate();
  const markdownComponents = useMemo(() => createMarkdownComponents({ onNavigate: (path) => navigate(path) }), [navigate]);

  const onSuggestionSelect = useCallback(
    (suggestion: ChatSuggestion) => {
      const { action } = suggestion;
      if (action.type === "reply" && action.text) sendMessage(action.text);
      // A suggestion comes from the agent: it may only lead to a page of this app.
      else if (action.type === "navigate" && action.path && isAppPath(action.path)) navigate(action.path);
    },
    [sendMessage, navigate],
  );

  const chat = useChatApi();
  const getPresignedUrls = useCallback<GetPresignedUrls>(
    async (files) => {
      const result = await chat.presignAttachments(files);
      if (!result.ok) throw new Error("Failed to get upload URLs");
      return {
        attachments: result.data.attachments.map((slot) => ({
          id: String(slot.id ?? ""),
          uploadUrl: slot.uploadUrl,
          downloadUrl: String(slot.downloadUrl ?? ""),
        })),
      };
    },
    [chat],
  );

  const reconnect = useCallback(() => {
    disconnect();
    connect();
  }, [connect, disconnect]);

  const call = useChatCall({
    chatServiceUrl,
    agentId,
    agentName,
    agent,
    getToken,
    sessionId: session.sessionId,
    isDaemonConnected: session.isDaemonConnected,
  });

  const wide = useWideLayout();
  const [drawerOpen, setDrawerOpen] = useState(false);
  const agentConnection = useMemo<AgentConnection>(
    () => ({ chatServiceUrl, getToken, clientType: DESKTOP_CLIENT_TYPE }),
    [chatServiceUrl, getToken],
  );
  const descriptor = useMemo<ConversationDescriptor>(
    () => ({ kind: "agent", conversationId, agentId, agentName }),
    [conversationId, agentId, agentName],
  );
  const showSessions = !popout;
  const sidebar =
    showSessions && wide ? (
      <ConversationRail variant="rail" descriptor={descriptor} agentConnection={agentConnection} onNewSession={newSession} />
    ) : undefined;
  const header =
    showSessions && !wide ? (
      <ChromeIconButton label="Toggle sessions" active={drawerOpen} onClick={() => setDrawerOpen((open) => !open)}>
        <Menu size={16} />
      </ChromeIconButton>
    ) : undefined;

  return (
    <div className="relative flex h-full min-h-0 flex-1 flex-col" data-testid="agent-chat-view">
      <ReconnectBanner
        isConnected={session.isConnected}
        isConnecting={session.isConnecting}
        isReconnecting={session.isReconnecting}
        error={session.error}
        onReconnect={reconnect}
      />
      <ChatPanel
        title={agentName}
        status={{
          wsConnected: session.isConnected,
          daemonConnected: session.isDaemonConnected,
          error: session.error,
          // A failure is shown as one at once, not as a history still loading.
          isLoading: session.isLoading || (!historyReady && !session.error),
          isReconnecting: session.isReconnecting,
          agentStopped: agent?.status === "stopped",
        }}
        messages={session.messages}
        isStreaming={session.isStreaming}
        onSend={sendMessage}
        onCancel={cancel}
        onReconnect={reconnect}
        onResendMessage={session.resendMessage}
        onCheckMessage={session.checkMessage}
        onDiscardMessage={session.discardMessage}
        onNewSession={newSession}
        getPresignedUrls={getPresignedUrls}
        inputDisabled={!session.isConnected || session.isDaemonConnected !== true}
        unreadCount={unreadCount}
        markdownComponents={markdownComponents}
        toolActivity={session.toolActivity}
        suggestions={session.suggestions}
        onSuggestionSelect={onSuggestionSelect}
        showSuggestionIcons={false}
        onExport={() => void exportChatMarkdown(session.messages, agentName)}
        onStartCall={call.onStartCall}
        header={header}
        sidebar={sidebar}
      />
      {showSessions && !wide && (
        <ConversationRail
          variant="drawer"
          open={drawerOpen}
          onClose={() => setDrawerOpen(false)}
          descriptor={descriptor}
          agentConnection={agentConnection}
          onNewSession={newSession}
        />
      )}
      {call.dock}
    </div>
  );
}
