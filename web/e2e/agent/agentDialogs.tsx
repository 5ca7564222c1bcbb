// The agent page's resource rows and the dialogs they open, as the agent
// page ships them, bound to the platform stand-in through the real data
// hooks. Built into test builds only.
import "../../ui/theme.css";
import { QueryClientProvider } from "@tanstack/react-query";
import { createRoot } from "react-dom/client";
import {
  AgentAccessTab,
  AgentFilesTab,
  AgentIntegrationsTab,
  AgentMemoryTab,
  AgentResourceRows,
  AgentResourceViewsProvider,
  AgentSecretsTab,
  type AgentResourceViews,
} from "../../agents";
import { ApiClient, createApiGroups, createQueryClient, useAgents, ZelmFeaturesProvider } from "../../api";
import { getApiUrl } from "../../config";
import { ThemeProvider } from "../../ui";

const params = new URLSearchParams(location.search);
const agentId = params.get("agent") ?? "agt_atlas7k2m";
const runtime = params.get("runtime") ?? "halvard";
const agentOnline = params.get("online") !== "false";
const included = params.get("included")?.split(",") ?? [];

const api = createApiGroups(new ApiClient({ apiBaseUrl: getApiUrl(), getToken: async () => "tok_agent" }));
const queryClient = createQueryClient();

// The same views the app hands the agent page.
const views: AgentResourceViews = {
  integrations: AgentIntegrationsTab,
  files: AgentFilesTab,
  secrets: AgentSecretsTab,
  memory: AgentMemoryTab,
  access: AgentAccessTab,
};

function Page() {
  const agents = useAgents();
  const found = agents.data?.find((a) => a.agentId === agentId);
  return (
    <main className="flex flex-col gap-4 p-8 text-text-primary">
      {agents.isError && <p role="alert">{agents.error.message}</p>}
      {found && (
        <>
          <h1 className="text-xl font-semibold">Agent {agentId}</h1>
          <AgentResourceRows
            agent={{ ...found, runtime: runtime as typeof found.runtime, includedIntegrations: included }}
            online={agentOnline}
          />
        </>
      )}
    </main>
  );
}

createRoot(document.getElementById("root")!).render(
  <ThemeProvider>
    <QueryClientProvider client={queryClient}>
      <ZelmFeaturesProvider api={api} orgId={null}>
        <AgentResourceViewsProvider views={views}>
          <Page />
        </AgentResourceViewsProvider>
      </ZelmFeaturesProvider>
    </QueryClientProvider>
  </ThemeProvider>,
);
