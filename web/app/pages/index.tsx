// The screens of the route table. Most are simple stand-ins until their
// subsystem provides the real page; swapping one is a change of one line here.
import { ZelmApiProvider } from "../../api";
import { SelectPlanPage } from "../../billing";
import { RequireAuth } from "../guards/RequireAuth";
import { PlaceholderPage } from "./PlaceholderPage";

const page = (title: string) => () => <PlaceholderPage title={title} />;

export { HomePage, AgentsPage, CreateAgentPage, ConnectionsPage } from "../../agents";
export const AgentDetailPage = page("Agent");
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
