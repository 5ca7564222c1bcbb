// The agent's integrations, files, secrets, memory and access views are
// mounted into the info panel by the app; the panel offers the button that
// opens each one only when the app has provided it.
import { createContext, useContext, type ComponentType, type ReactNode } from "react";

export interface AgentResourceViews {
  integrations?: ComponentType<{ agentId: string; runtime?: string; agentOnline: boolean; includedIntegrations?: string[] }>;
  files?: ComponentType<{ agentId: string; onSavingChange: (saving: boolean) => void }>;
  secrets?: ComponentType<{ agentId: string; onSavingChange: (saving: boolean) => void }>;
  memory?: ComponentType<{ agentId: string }>;
  access?: ComponentType<{ agentId: string }>;
}

const ResourceViewsContext = createContext<AgentResourceViews>({});

export function AgentResourceViewsProvider({ views, children }: { views: AgentResourceViews; children?: ReactNode }) {
  return <ResourceViewsContext.Provider value={views}>{children}</ResourceViewsContext.Provider>;
}

export const useAgentResourceViews = () => useContext(ResourceViewsContext);
