import { Navigate, Route, Routes, useLocation, useParams } from "react-router";
import type { AgentPageState } from "../agents";
import { ZelmApiProvider } from "../api";
import { currentWindowLabel } from "../native";
import { OAuthCallbackPage, SignInPage } from "./accounts";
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

/** Deep links name the agent's chat; the agent's page is where it lives. */
export function AgentChatRedirect() {
  const { id } = useParams();
  return <Navigate to={`/agents/${id ?? ""}`} replace />;
}

/**
 * The bare chat page belongs to the popout window. The main window has no
 * back button of its own, so a chat link there opens the agent's page in its
 * chat view, with the sidebar.
 */
export function ChatRoute() {
  const { agentId } = useParams();
  const { search } = useLocation();
  if (currentWindowLabel() === "main") {
    const state: AgentPageState = { view: "chat" };
    return <Navigate to={`/agents/${encodeURIComponent(agentId ?? "")}${search}`} state={state} replace />;
  }
  return (
    <RequireAuth>
      <ZelmApiProvider>
        <PopoutChatPage popout />
      </ZelmApiProvider>
    </RequireAuth>
  );
}

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/sign-in/*" element={<SignInPage />} />
      <Route path="/oauth-callback" element={<OAuthCallbackPage />} />
      <Route path="/onboarding" element={<OnboardingRoute />} />
      <Route path="/select-plan" element={<SelectPlanRoute />} />
      <Route path="/chat/:agentId" element={<ChatRoute />} />
      <Route element={<ProtectedLayout />}>
        <Route path="/" element={<HomePage />} />
        <Route path="/agents" element={<AgentsPage />} />
        <Route path="/agents/new" element={<CreateAgentPage />} />
        <Route path="/agents/:id" element={<AgentDetailPage />} />
        <Route path="/agent/:id/chat" element={<AgentChatRedirect />} />
        <Route path="/teams" element={<TeamsPage />} />
        <Route path="/teams/:id" element={<TeamDetailPage />} />
        <Route path="/projects" element={<ProjectsPage />} />
        <Route path="/projects/:id" element={<ProjectDetailPage />} />
        <Route path="/knowledge" element={<KnowledgePage />} />
        <Route path="/connections" element={<ConnectionsPage />} />
        <Route path="/settings" element={<SettingsPage />} />
        <Route path="/account" element={<AccountPage />} />
        <Route path="/billing" element={<BillingPage />} />
        <Route path="/usage" element={<UsagePage />} />
        <Route path="*" element={<Navigate to="/" replace />} />
      </Route>
    </Routes>
  );
}
