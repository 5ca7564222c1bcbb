// Mounted once per window on every route: fills the chat store from the
// agent roster, watches every agent's transport for new replies, announces
// them and shows the toasts.
import { useCallback, useEffect, useLayoutEffect, useMemo } from "react";
import { useNavigate } from "react-router";

import { agentsKeys, answers, useApi, useApiQuery, type Agent } from "../api";
import { getChatServiceUrl } from "../config";
import { agentRoute } from "./agentRoute";
import { DESKTOP_CLIENT_TYPE } from "./DesktopChatWarmup";
import { DesktopNotifier } from "./notifications/DesktopNotifier";
import { Toaster } from "./notifications/Toaster";
import { useAuthOrg } from "./notifications/useAuthOrg";
import { useOnlineAgents } from "./notifications/useOnlineAgents";
import { useUnreadNotifications } from "./notifications/useUnreadNotifications";
import { usePopoutSync, type AgentConnection } from "./popoutSync";
import { agentConversationId, agentIdFromConversationId, chatUiStore, type ConversationDescriptor } from "./store";
import { useAuth, useStableGetToken } from "../auth";
import { chatOutbox } from "./outbox";

const NO_AGENTS: Agent[] = [];

const conversationHref = (conversation: ConversationDescriptor) =>
  agentRoute(conversation.agentId ?? agentIdFromConversationId(conversation.conversationId));

export function DesktopChatBridge() {
  const { orgId, ready } = useAuthOrg();
  const { userId } = useAuth();
  // Before any chat opens its connection in this commit's effects: each keeps its messages for the account it opened in.
  useLayoutEffect(() => chatOutbox.setAccount(ready && userId ? { userId, orgId } : null), [ready, userId, orgId]);
  const chatServiceUrl = getChatServiceUrl();
  const getToken = useStableGetToken();
  const api = useApi();
  const navigate = useNavigate();

  const roster = useApiQuery({
    queryKey: agentsKeys.roster(orgId),
    enabled: ready,
    queryFn: () => api.agents.getAgents(),
    answer: answers.agentList,
  });
  const agents = Array.isArray(roster.data) ? roster.data : NO_AGENTS;
  const { onlineSet } = useOnlineAgents();

  // Declared before the roster effects: on a switch of organisation the store
  // is emptied first, then the new roster fills it again.
  useEffect(() => () => chatUiStore.reset(), [orgId]);

  useEffect(() => {
    chatUiStore.setAgents(
      agents.map((a) => ({ agentId: a.agentId, agentName: a.name, avatar: a.avatarUrl, online: onlineSet.has(a.agentId) })),
    );
  }, [agents, onlineSet]);

  const rosterKey = JSON.stringify(agents.map((a) => [a.agentId, a.name]));
  useEffect(() => {
    // Known conversations keep their name and counts; agents that left keep theirs.
    for (const [agentId, agentName] of JSON.parse(rosterKey) as [string, string][]) {
      const conversationId = agentConversationId(agentId);
      if (chatUiStore.getSnapshot().conversations[conversationId]) continue;
      chatUiStore.upsertConversation({ kind: "agent", conversationId, agentId, agentName });
    }
  }, [rosterKey, orgId]);

  const agentConnection = useMemo<AgentConnection>(
    () => ({ chatServiceUrl, getToken, clientType: DESKTOP_CLIENT_TYPE }),
    [chatServiceUrl, getToken],
  );
  usePopoutSync({ agentConnection });

  const notifier = useMemo(() => new DesktopNotifier(), []);
  useEffect(() => notifier.watchPermission(), [notifier]);
  useUnreadNotifications({ notifier, resolveHref: conversationHref });

  const openConversation = useCallback(
    (conversationId: string) => {
      navigate(agentRoute(agentIdFromConversationId(conversationId)));
      // This window has no floating chat panel: the agent page now on screen
      // marks what is read. Left at "panel", the conversation would stay
      // active and every later reply in it would go unannounced.
      chatUiStore.setMode("closed");
    },
    [navigate],
  );

  return ready ? <Toaster position="bottom-right" onOpenConversation={openConversation} /> : null;
}
