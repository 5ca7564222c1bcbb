// The chat subsystem as the rest of the web UI sees it.
export type * from "./types";
export type { ChatClientFrame, ChatServerEvent, ChatServerFrame } from "./frames";
export { parseServerFrame } from "./frames";
export { appendLocalUserMessage, createInitialChatState, markRunningTools, reduceChatEvent } from "./reducer";
export { buildChatSessionUrl, reconnectDelay, CHAT_SESSION_PATH } from "./sessionUrl";
export { ChatTransport, RPC_TIMEOUT_MS, type ChatTransportListener } from "./transport";
export { ChatTransportRegistry, chatTransportKey, chatTransportRegistry, EMPTY_CHAT_SNAPSHOT } from "./registry";
export { useChatTransport, type ChatTransportActions, type ChatTransportState } from "./useChatTransport";
export { useAgentChat, type AgentChatOptions, type AgentChatSession } from "./useAgentChat";
export {
  ChatWarmupProvider,
  useChatWarmup,
  useWarmAgentChat,
  useWarmedSession,
  useWarmupTarget,
  type ChatWarmupProviderProps,
  type ChatWarmupTarget,
} from "./warmup";
export { DesktopChatWarmup, DESKTOP_CLIENT_TYPE } from "./DesktopChatWarmup";
export { getLastAgentId, setLastAgentId } from "./lastAgent";
export {
  ChatUiStore,
  chatUiStore,
  useChatUiStore,
  agentConversationId,
  agentIdFromConversationId,
  INITIAL_CHAT_UI_STATE,
  type ChatUiMode,
  type ChatUiState,
  type ConversationDescriptor,
  type ConversationKind,
  type RosterAgent,
} from "./store";
export { ChatSyncBus, chatSyncBus, CHAT_SYNC_CHANNEL, type ChatSyncMessage } from "./syncBus";
export { PopoutSync, usePopoutSync, syncConversationMessages, type AgentConnection, type PopoutSyncOptions } from "./popoutSync";
export { DesktopChatBridge } from "./DesktopChatBridge";
export { lastAssistantPreview } from "./notifications/preview";
export type { ChatNotification, ChatNotificationPermission, ChatNotifier } from "./notifications/notifier";
export { DesktopNotifier } from "./notifications/DesktopNotifier";
export { BrowserNotifier } from "./notifications/BrowserNotifier";
export { ensureNotificationPermission } from "./notifications/permission";
export { getNotificationsEnabled, setNotificationsEnabled, NOTIFICATIONS_ENABLED_KEY } from "./notifications/settings";
export { ToastStore, toastStore, useToasts, TOAST_AUTO_CLOSE_MS, type Toast } from "./notifications/toastStore";
export { Toaster, type ToasterPosition, type ToasterProps } from "./notifications/Toaster";
export { useUnreadNotifications, type UnreadNotificationOptions } from "./notifications/useUnreadNotifications";
export { useUnreadTitle } from "./notifications/useUnreadTitle";
export { useAuthOrg, type AuthOrg } from "./notifications/useAuthOrg";
export { useOnlineAgents, type OnlineAgents } from "./notifications/useOnlineAgents";
export * from "./voice";
