import { useEffect, useRef, useState } from "react";

import type { AgentChatSession } from "../useAgentChat";
import { SESSION_CHANNEL } from "./SessionList";

/**
 * Once per view: a session that was already connected when the view mounted
 * (kept warm) is shown as it is; otherwise, once it connects, the first
 * session the service lists other than the one just opened is loaded. Gives whether history is ready.
 */
export function useResumeLastSession(agentId: string, session: AgentChatSession): boolean {
  const connectedAtMount = useRef(session.isConnected);
  const attempted = useRef(false);
  const [historyReady, setHistoryReady] = useState(!agentId);
  const currentSession = useRef(session.sessionId);
  currentSession.current = session.sessionId;
  const { isConnected, listSessions, loadSession } = session;
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  useEffect(() => {
    if (attempted.current || !isConnected || !agentId) return;
    attempted.current = true;
    if (connectedAtMount.current) {
      setHistoryReady(true);
      return;
    }
    void (async () => {
      try {
        const sessions = await listSessions(agentId, SESSION_CHANNEL);
        // The session just opened may be listed too, even first; the one to
        // resume is the latest of the others.
        const latest = sessions.find((s) => s.sessionId !== currentSession.current)?.sessionId;
        if (latest) await loadSession(latest);
      } catch {
        // The conversation as it is stays on screen.
      }
      if (mounted.current) setHistoryReady(true);
    })();
  }, [isConnected, agentId, listSessions, loadSession]);

  useEffect(() => {
    if (!agentId) setHistoryReady(true);
  }, [agentId]);

  return historyReady;
}
