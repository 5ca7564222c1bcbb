import { useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { Download, ListCollapse, ListTree, Phone, Plus } from "lucide-react";

import type { ActivityEntry, BrowserTakeover, ChatAttachment, ChatMessage, ChatSuggestion } from "../types";
import type { GetPresignedUrls } from "./attachments";
import { ChatComposer } from "./ChatComposer";
import { ChatSearchBar } from "./ChatSearchBar";
import { ConnectionFailed, LoadingConversation } from "./ChatStates";
import { ChromeIconButton } from "./ChromeIconButton";
import type { ChatConnectionState } from "./describeConnectionStatus";
import { ConnectionStatus } from "./ConnectionStatus";
import type { MarkdownComponents } from "../../ui/markdown/markdownComponents";
import { MessageList } from "./MessageList";
import { filterMessages } from "./timeline";

export interface ChatPanelProps {
  title: string;
  status: ChatConnectionState;
  messages: ChatMessage[];
  isStreaming: boolean;
  onSend: (text: string, attachments?: ChatAttachment[]) => void;
  getPresignedUrls?: GetPresignedUrls;
  onNewSession?: () => void;
  onCancel?: () => void;
  onStartCall?: () => void;
  inputDisabled: boolean;
  unreadCount: number;
  header?: ReactNode;
  sidebar?: ReactNode;
  markdownComponents?: MarkdownComponents;
  toolActivity?: string | null;
  activity?: ActivityEntry[];
  activityToggleKey?: string;
  takeovers?: BrowserTakeover[];
  suggestions?: ChatSuggestion[];
  onSuggestionSelect?: (suggestion: ChatSuggestion) => void;
  showSuggestionIcons?: boolean;
  onExport?: () => void;
  isLoadingConversation?: boolean;
  hideTitle?: boolean;
  hideStatus?: boolean;
  hideInternalHeader?: boolean;
  /** Offered wherever the panel says the connection failed. */
  onReconnect?: () => void;
  /** Sends a message marked as not sent once more. */
  onResendMessage?: (messageId: string) => void;
  /** Reads the history again for a message shown as not confirmed. */
  onCheckMessage?: (messageId: string) => void;
  /** Drops a message left to the user: not sent, or not told about. */
  onDiscardMessage?: (messageId: string) => void;
}

/** Cmd+F or Ctrl+F, wherever the focus is. */
function useFindShortcut(onFind: () => void) {
  const latest = useRef(onFind);
  latest.current = onFind;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if ((event.metaKey || event.ctrlKey) && !event.altKey && (event.key === "f" || event.key === "F")) {
        event.preventDefault();
        latest.current();
      }
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, []);
}

export function ChatPanel(props: ChatPanelProps) {
  const { status, messages, activity, activityToggleKey } = props;
  const loading = status.isLoading ?? (!status.wsConnected && !status.error);
  const failure = !loading && !status.wsConnected && status.error ? status.error : null;
  // A normal close is not retried: the composer is not waiting for a connection then.
  const notConnected = failure !== null || (!loading && !status.wsConnected && !status.isReconnecting);

  const [searchOpen, setSearchOpen] = useState(false);
  const [query, setQuery] = useState("");
  useFindShortcut(() => setSearchOpen((open) => !open));
  const resultCount = useMemo(() => (query ? filterMessages(messages, query).length : 0), [messages, query]);

  const [expandAll, setExpandAll] = useState(false);
  const [expandVersion, setExpandVersion] = useState(0);
  useEffect(() => setExpandAll(false), [activityToggleKey]);
  const toggleExpandAll = () => {
    setExpandAll((v) => !v);
    setExpandVersion((v) => v + 1);
  };

  const hasActivity = (activity?.length ?? 0) > 0;
  const header = props.hideInternalHeader ? (
    props.header ?? null
  ) : (
    <div className="flex items-center gap-3 border-b border-border px-4 py-2.5">
      {props.header}
      {!props.hideTitle && (
        <div className="min-w-0 flex-1">
          <div className="flex items-center gap-2">
            <h2 className="truncate text-sm font-semibold text-text-primary">{props.title}</h2>
            {props.unreadCount > 0 && (
              <span
                className="inline-flex h-5 min-w-5 items-center justify-center rounded-full bg-accent px-1.5 text-[10px] font-semibold text-white"
                aria-label={`${props.unreadCount} unread messages`}
              >
                {props.unreadCount}
              </span>
            )}
          </div>
          {!props.hideStatus && <ConnectionStatus {...status} onReconnect={props.onReconnect} />}
        </div>
      )}
      <div className="ml-auto flex shrink-0 items-center gap-1">
        {props.onStartCall && (
          <ChromeIconButton label="Start voice call" tone="voice" onClick={props.onStartCall}>
            <Phone size={15} />
          </ChromeIconButton>
        )}
        {hasActivity && (
          <ChromeIconButton label={expandAll ? "Collapse all activity" : "Expand all activity"} active={expandAll} onClick={toggleExpandAll}>
            {expandAll ? <ListCollapse size={15} /> : <ListTree size={15} />}
          </ChromeIconButton>
        )}
        {props.onExport && messages.length > 0 && (
          <ChromeIconButton label="Export conversation as markdown" tooltip="Export as markdown" onClick={props.onExport}>
            <Download size={15} />
          </ChromeIconButton>
        )}
        {props.onNewSession && (
          <ChromeIconButton label="Start new conversation" tooltip="New conversation" onClick={props.onNewSession}>
            <Plus size={15} />
          </ChromeIconButton>
        )}
      </div>
    </div>
  );

  // The composer stays mounted in every state, so a draft survives a reconnect.
  let conversation: ReactNode;
  let errorStrip = status.error;
  if (props.isLoadingConversation) {
    conversation = <LoadingConversation label="Loading conversation" />;
  } else if (loading && messages.length === 0) {
    conversation = <LoadingConversation label="Connecting" status="Connecting…" />;
  } else if (failure && messages.length === 0) {
    conversation = <ConnectionFailed error={failure} onReconnect={props.onReconnect} />;
    errorStrip = null;
  } else {
    // Until the agent itself is connected nothing can be sent, so the empty conversation does not invite a message.
    const waiting = status.daemonConnected !== true;
    conversation = (
      <MessageList
        emptyTitle={waiting ? "Waiting for your agent to connect" : undefined}
        emptySubtitle={waiting ? "You can chat once it is online" : undefined}
        messages={messages}
        isStreaming={props.isStreaming}
        markdownComponents={props.markdownComponents}
        toolActivity={props.toolActivity}
        activity={activity}
        takeovers={props.takeovers}
        allExpanded={expandAll}
        expandAllVersion={expandVersion}
        conversationKey={activityToggleKey}
        suggestions={props.suggestions}
        onSuggestionSelect={props.onSuggestionSelect}
        showSuggestionIcons={props.showSuggestionIcons}
        searchQuery={query || undefined}
        onResendMessage={props.onResendMessage}
        onCheckMessage={props.onCheckMessage}
        onDiscardMessage={props.onDiscardMessage}
      />
    );
  }
  const body = (
    <>
      {conversation}
      {errorStrip && (
        <div role="alert" className="px-4 py-2 text-xs text-danger" style={{ background: "var(--theme-danger-soft)" }}>
          {errorStrip}
        </div>
      )}
      <ChatComposer
        onSend={props.onSend}
        getPresignedUrls={props.getPresignedUrls}
        disabled={props.inputDisabled}
        placeholder={notConnected ? "Not connected" : undefined}
        isStreaming={props.isStreaming}
        onCancel={props.onCancel}
      />
    </>
  );

  return (
    <div className="flex h-full min-h-0 flex-1">
      {props.sidebar}
      <div className="flex min-w-0 flex-1 flex-col">
        {header}
        <ChatSearchBar
          isOpen={searchOpen}
          onClose={() => setSearchOpen(false)}
          onQueryChange={setQuery}
          resultCount={resultCount}
        />
        <div className="flex min-h-0 flex-1 flex-col">{body}</div>
      </div>
    </div>
  );
}
