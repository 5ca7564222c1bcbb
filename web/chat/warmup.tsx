// Keeps the session of the agent last chatted with connected in the
// background, so that its chat opens without waiting for a connection.

import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from "react";

import { useAgentChat, type AgentChatOptions, type AgentChatSession } from "./useAgentChat";
import type { GetToken } from "./types";

export interface ChatWarmupTarget {
  warmedAgentId: string | null;
  setWarmupTarget: (agentId: string | null | undefined, agentName?: string) => void;
}

const WarmupTargetContext = createContext<ChatWarmupTarget | null>(null);
const WarmupSessionContext = createContext<AgentChatSession | null>(null);

export interface ChatWarmupProviderProps {
  chatServiceUrl: string;
  getToken?: GetToken;
  clientType?: string;
  initialAgentId?: string | null;
  initialAgentName?: string;
  debug?: boolean;
  children?: ReactNode;
}

interface Target {
  agentId: string;
  agentName?: string;
}

export function ChatWarmupProvider({
  chatServiceUrl,
  getToken,
  clientType,
  initialAgentId,
  initialAgentName,
  debug = false,
  children,
}: ChatWarmupProviderProps) {
  const [target, setTarget] = useState<Target | null>(() =>
    initialAgentId ? { agentId: initialAgentId, agentName: initialAgentName } : null,
  );
  const [session, setSession] = useState<AgentChatSession | null>(null);

  const setWarmupTarget = useCallback((agentId: string | null | undefined, agentName?: string) => {
    setTarget((current) => {
      if (!agentId) return null;
      if (current && current.agentId === agentId && current.agentName === agentName) return current;
      return { agentId, agentName };
    });
  }, []);

  const targetValue = useMemo<ChatWarmupTarget>(
    () => ({ warmedAgentId: target?.agentId ?? null, setWarmupTarget }),
    [target?.agentId, setWarmupTarget],
  );

  return (
    <WarmupTargetContext.Provider value={targetValue}>
      <WarmupSessionContext.Provider value={session}>
        {target && (
          <ChatWarmupSession
            key={target.agentId}
            agentId={target.agentId}
            agentName={target.agentName}
            chatServiceUrl={chatServiceUrl}
            getToken={getToken}
            clientType={clientType}
            debug={debug}
            publish={setSession}
          />
        )}
        {children}
      </WarmupSessionContext.Provider>
    </WarmupTargetContext.Provider>
  );
}

interface ChatWarmupSessionProps {
  agentId: string;
  agentName?: string;
  chatServiceUrl: string;
  getToken?: GetToken;
  clientType?: string;
  debug: boolean;
  publish: (session: AgentChatSession | null) => void;
}

function ChatWarmupSession({ agentId, agentName, chatServiceUrl, getToken, clientType, debug, publish }: ChatWarmupSessionProps) {
  const chat = useAgentChat({ agentId, agentName, chatServiceUrl, getToken, clientType });

  useEffect(() => {
    publish(chat);
  }, [chat, publish]);
  useEffect(() => () => publish(null), [publish]);

  // Connects and never disconnects: the transport stays warm until the
  // registry releases it, even after the target moves on. `connect` changes
  // only with the transport: when a change of signed-in user within the same
  // organisation releases it, the fresh one is connected with the new
  // credentials.
  const { connect } = chat;
  const latest = useRef({ debug, agentId, clientType });
  latest.current = { debug, agentId, clientType };
  useEffect(() => {
    const { debug: verbose, agentId: id, clientType: client } = latest.current;
    if (verbose) console.debug("[chat-warmup] connecting", id, client);
    connect();
  }, [connect]);

  return null;
}

/** The warm-up target, or null outside a provider. */
export function useChatWarmup(): ChatWarmupTarget | null {
  return useContext(WarmupTargetContext);
}

/** Makes this agent the warm-up target whenever its id or name changes; nothing outside a provider. */
export function useWarmupTarget(agentId: string | null | undefined, agentName?: string): void {
  const setWarmupTarget = useContext(WarmupTargetContext)?.setWarmupTarget;
  useEffect(() => {
    if (setWarmupTarget && agentId) setWarmupTarget(agentId, agentName);
  }, [setWarmupTarget, agentId, agentName]);
}

/** The published warm session when it is this agent's. */
export function useWarmedSession(agentId: string | null | undefined): AgentChatSession | null {
  const target = useContext(WarmupTargetContext);
  const session = useContext(WarmupSessionContext);
  if (!target || !agentId || agentId !== target.warmedAgentId) return null;
  return session;
}

/**
 * What chat screens use in place of `useAgentChat`: the warm session when this
 * agent is the warmed one, else its own. Outside a provider it connects its own.
 */
export function useWarmAgentChat(options: AgentChatOptions): AgentChatSession {
  const own = useAgentChat(options);
  const inProvider = useChatWarmup() !== null;
  const warmed = useWarmedSession(options.agentId);

  // `connect` changes exactly when the transport does: another agent, another
  // service, or a fresh transport after the registry let go of the old one.
  const { connect } = own;
  const { agentId, chatServiceUrl } = options;
  useEffect(() => {
    if (!inProvider && agentId && chatServiceUrl) connect();
  }, [inProvider, agentId, chatServiceUrl, connect]);

  return inProvider && warmed ? warmed : own;
}
