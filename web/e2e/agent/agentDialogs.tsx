// The agent's resource and integration dialogs, each behind a button, bound
// to the platform stand-in through the real data hooks. Built into test
// builds only.
import "../../ui/theme.css";
import { QueryClientProvider } from "@tanstack/react-query";
import { useState } from "react";
import { createRoot } from "react-dom/client";
import { AgentAccessTab, AgentFilesTab, AgentIntegrationsTab, AgentMemoryTab, AgentResourceDialog, AgentSecretsTab } from "../../agents";
import { ApiClient, createApiGroups, createQueryClient, ZelmFeaturesProvider } from "../../api";
import { getApiUrl } from "../../config";
import { Button, ThemeProvider } from "../../ui";

const params = new URLSearchParams(location.search);
const agentId = params.get("agent") ?? "agt_atlas7k2m";
const runtime = params.get("runtime") ?? "halvard";
const agentOnline = params.get("online") !== "false";
const included = params.get("included")?.split(",") ?? [];

const api = createApiGroups(new ApiClient({ apiBaseUrl: getApiUrl(), getToken: async () => "tok_agent" }));
const queryClient = createQueryClient();

const VIEWS = {
  Files: (report: (saving: boolean) => void) => <AgentFilesTab agentId={agentId} onSavingChange={report} />,
  Secrets: (report: (saving: boolean) => void) => <AgentSecretsTab agentId={agentId} onSavingChange={report} />,
  Memory: () => <AgentMemoryTab agentId={agentId} />,
  Access: () => <AgentAccessTab agentId={agentId} />,
  Integrations: () => (
    <AgentIntegrationsTab agentId={agentId} runtime={runtime} agentOnline={agentOnline} includedIntegrations={included} />
  ),
};

function Page() {
  const [open, setOpen] = useState<keyof typeof VIEWS | null>(null);
  return (
    <main className="flex flex-col gap-4 p-8 text-text-primary">
      <h1 className="text-xl font-semibold">Agent {agentId}</h1>
      <div className="flex gap-2">
        {(Object.keys(VIEWS) as (keyof typeof VIEWS)[]).map((name) => (
          <Button key={name} variant="secondary" onClick={() => setOpen(name)}>
            {name}
          </Button>
        ))}
      </div>
      <AgentResourceDialog open={open !== null} onClose={() => setOpen(null)} title={open ?? ""}>
        {(report) => open && VIEWS[open](report)}
      </AgentResourceDialog>
    </main>
  );
}

createRoot(document.getElementById("root")!).render(
  <ThemeProvider>
    <QueryClientProvider client={queryClient}>
      <ZelmFeaturesProvider api={api} orgId={null}>
        <Page />
      </ZelmFeaturesProvider>
    </QueryClientProvider>
  </ThemeProvider>,
);
