// The screens of the route table. Most are simple stand-ins until their
// subsystem provides the real page; swapping one is a change of one line here.
import { ZelmApiProvider } from "../../api";
import { SelectPlanPage } from "../../billing";
import { RequireAuth } from "../guards/RequireAuth";
import { PlaceholderPage } from "./PlaceholderPage";

const page = (title: string) => () => <PlaceholderPage title={title} />;

export const HomePage = page("Home");
export const AgentsPage = page("Agents");
export const CreateAgentPage = page("New agent");
export const AgentDetailPage = page("Agent");
export const TeamsPage = page("Teams");
export const TeamDetailPage = page("Team");
export const ProjectsPage = page("Projects");
export const ProjectDetailPage = page("Project");
export const KnowledgePage = page("Knowledge");
export const ConnectionsPage = page("Connections");
export const SettingsPage = page("Settings");
export const AccountPage = page("Account");
export { BillingPage } from "../../billing";
export { UsagePage } from "../../billing";

export { PopoutChatPage } from "../../chat/ui";

export { SubscriptionGate } from "../guards/SubscriptionGate";

export function OnboardingRoute() {
  return (
    <RequireAuth>
      <ZelmApiProvider>
        <PlaceholderPage title="Onboarding" />
      </ZelmApiProvider>
    </RequireAuth>
  );
}

export function SelectPlanRoute() {
  return (
    <RequireAuth>
      <ZelmApiProvider>
        <SelectPlanPage />
      </ZelmApiProvider>
    </RequireAuth>
  );
}

/** Page-view reporting; silent until analytics is wired in. */
export function usePageView(_pathname: string): void {}
