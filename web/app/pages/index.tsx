// The screens of the route table, each from the subsystem that owns it.
import { ZelmApiProvider } from "../../api";
import { SelectPlanPage } from "../../billing";
import { RequireAuth } from "../guards/RequireAuth";
import {
  AgentAccessTab,
  AgentDetailPage as AgentDetailView,
  AgentFilesTab,
  AgentIntegrationsTab,
  AgentMemoryTab,
  AgentResourceViewsProvider,
  AgentSecretsTab,
  type AgentResourceViews,
} from "../../agents";

// The agent page's info panel opens these views in its dialogs.
const agentResourceViews: AgentResourceViews = {
  integrations: AgentIntegrationsTab,
  files: AgentFilesTab,
  secrets: AgentSecretsTab,
  memory: AgentMemoryTab,
  access: AgentAccessTab,
};

export function AgentDetailPage({ id }: { id: string | undefined }) {
  return (
    <AgentResourceViewsProvider views={agentResourceViews}>
      <AgentDetailView id={id} />
    </AgentResourceViewsProvider>
  );
}

export { HomePage, AgentsPage, CreateAgentPage, ConnectionsPage } from "../../agents";
export { TeamsPage, TeamDetailPage, ProjectsPage, ProjectDetailPage } from "../../workspace";
export { SettingsPage } from "../settings/SettingsPage";
export { AccountPage } from "../account/AccountPage";
export { OnboardingRoute } from "../onboarding/OnboardingRoute";
export { BillingPage, UsagePage } from "../../billing";

export { PopoutChatPage } from "../../chat/ui";
export { KnowledgePage } from "../../workspace/knowledge";

export { SubscriptionGate } from "../guards/SubscriptionGate";

export function SelectPlanRoute() {
  return (
    <RequireAuth>
      <ZelmApiProvider>
        <SelectPlanPage />
      </ZelmApiProvider>
    </RequireAuth>
  );
}

export { usePageView } from "../analytics";
