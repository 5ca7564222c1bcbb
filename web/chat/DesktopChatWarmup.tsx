import type { ReactNode } from "react";

import { getChatServiceUrl } from "../config";
import { getLastAgentId } from "./lastAgent";
import { useAuthOrg } from "./notifications/useAuthOrg";
import { useStableGetToken } from "../auth";
import { ChatWarmupProvider } from "./warmup";

export const DESKTOP_CLIENT_TYPE = "desktop";

/**
 * The warm-up of the signed-in layout: one provider per organisation,
 * starting from the agent last chatted with there. The personal account has
 * no warm-up.
 */
export function DesktopChatWarmup({ children }: { children?: ReactNode }) {
  const { orgId } = useAuthOrg();
  const getToken = useStableGetToken();
  if (!orgId) return <>{children}</>;
  return (
    <ChatWarmupProvider
      key={orgId}
      chatServiceUrl={getChatServiceUrl()}
      getToken={getToken}
      clientType={DESKTOP_CLIENT_TYPE}
      initialAgentId={getLastAgentId(orgId)}
    >
      {children}
    </ChatWarmupProvider>
  );
}
