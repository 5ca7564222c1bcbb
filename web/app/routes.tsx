import type { ComponentType } from "react";
import { Route, Routes, useLocation } from "react-router";
import type { AgentPageState } from "../agents";
import { path, ZelmApiProvider } from "../api";
import { currentWindowLabel } from "../native";
import { OAuthCallbackPage, SignInPage } from "./accounts";
import { Redirect } from "./guards/Redirect";
import { RequireAuth } from "./guards/RequireAuth";
import { ProtectedLayout } from "./layout/ProtectedLayout";
import {
  AccountPage,
  AgentDetailPage,
  AgentsPage,
  BillingPage,
  ConnectionsPage,
  CreateAgentPage,
  HomePage,
  KnowledgePage,
  OnboardingRoute,
  PopoutChatPage,
  ProjectDetailPage,
  ProjectsPage,
  SelectPlanRoute,
  SettingsPage,
  TeamDetailPage,
  TeamsPage,
  UsagePage,
} from "./pages";
import { routeParam } from "./routeParam";

/** The address's parameter `name` under `pattern`, decoded once (never through the router's own parameters). */
function useRouteParam(pattern: string, name: string): string | undefined {
  return routeParam(pattern, useLocation().pathname, name);
}

/** An agent's page, or the agent list when no address can name the agent. */
function agentPage(agentId: string | undefined, search = ""): string {
  const page = path`/agents/${agentId}`;
  return page.ok ? page.path + search : "/agents";
}

const AGENT_CHAT_LINK = "/agent/:id/chat";

/** Deep links name the agent's chat; the agent's page is where it lives. */
export function AgentChatRedirect() {
  return <Redirect to={agentPage(useRouteParam(AGENT_CHAT_LINK, "id"))} />;
}

const CHAT_ROUTE = "/chat/:agentId";
const CHAT_VIEW: AgentPageState = { view: "chat" };

/**
 * The bare chat page belongs to the popout window. The main window has no
 * back button of its own, so a chat link there opens the agent's page in its
 * chat view, with the sidebar.
 */
export function ChatRoute() {
  const agentId = useRouteParam(CHAT_ROUTE, "agentId");
  const { search } = useLocation();
  if (currentWindowLabel() === "main") {
    return <Redirect to={agentPage(agentId, search)} state={CHAT_VIEW} />;
  }
  return (
    <RequireAuth>
      <ZelmApiProvider>
        <PopoutChatPage agentId={agentId} popout />
      </ZelmApiProvider>
    </RequireAuth>
  );
}

/** The page of one record, handed the id its address names. */
function RecordPage({ pattern, page: Page }: { pattern: string; page: ComponentType<{ id: string | undefined }> }) {
  return <Page id={useRouteParam(pattern, "id")} />;
}

function recordRoute(pattern: string, page: ComponentType<{ id: string | undefined }>) {
  return <Route key={pattern} path={pattern} element={<RecordPage pattern={pattern} page={page} />} />;
}

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/sign-in/*" element={<SignInPage />} />
      <Route path="/oauth-callback" element={<OAuthCallbackPage />} />
      <Route path="/onboarding" element={<OnboardingRoute />} />
      <Route path="/select-plan" element={<SelectPlanRoute />} />
      <Route path={CHAT_ROUTE} element={<ChatRoute />} />
      <Route element={<ProtectedLayout />}>
        <Route path="/" element={<HomePage />} />
        <Route path="/agents" element={<AgentsPage />} />
        <Route path="/agents/new" element={<CreateAgentPage />} />
        {recordRoute("/agents/:id", AgentDetailPage)}
        <Route path={AGENT_CHAT_LINK} element={<AgentChatRedirect />} />
        <Route path="/teams" element={<TeamsPage />} />
        {recordRoute("/teams/:id", TeamDetailPage)}
        <Route path="/projects" element={<ProjectsPage />} />
        {recordRoute("/projects/:id", ProjectDetailPage)}
        <Route path="/knowledge" element={<KnowledgePage />} />
        <Route path="/connections" element={<ConnectionsPage />} />
        <Route path="/settings" element={<SettingsPage />} />
        <Route path="/account" element={<AccountPage />} />
        <Route path="/billing" element={<BillingPage />} />
        <Route path="/usage" element={<UsagePage />} />
        <Route path="*" element={<Redirect to="/" />} />
      </Route>
    </Routes>
  );
}
