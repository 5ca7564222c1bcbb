// The screens of the route table. Most are simple stand-ins until their
// subsystem provides the real page; swapping one is a change of one line here.
import type { ReactNode } from "react";
import { ZelmApiProvider } from "../../api";
import { RequireAuth } from "../guards/RequireAuth";
import { PlaceholderPage } from "./PlaceholderPage";

const page = (title: string) => () => <PlaceholderPage title={title} />;

export { HomePage, AgentsPage, CreateAgentPage, AgentDetailPage } from "../../agents";
export { TeamsPage, TeamDetailPage, ProjectsPage, ProjectDetailPage } from "../../workspace";
export const ConnectionsPage = page("Connections");
export const SettingsPage = page("Settings");
export const AccountPage = page("Account");
export const BillingPage = page("Billing");
export const UsagePage = page("Usage");

export { PopoutChatPage } from "../../chat/ui";
export { KnowledgePage } from "../../workspace/knowledge";

/** Lets every scope in until the subscription check takes its place. */
export function SubscriptionGate({ children }: { children: ReactNode }) {
  return <>{children}</>;
}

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
        <PlaceholderPage title="Choose your plan" />
      </ZelmApiProvider>
    </RequireAuth>
  );
}

/** Page-view reporting; silent until analytics is wired in. */
export function usePageView(_pathname: string): void {}
