import { Navigate, Route, Routes, useParams } from "react-router";
import { ZelmApiProvider } from "../api";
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

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/sign-in/*" element={<SignInPage />} />
      <Route path="/oauth-callback" element={<OAuthCallbackPage />} />
      <Route path="/onboarding" element={<OnboardingRoute />} />
      <Route path="/select-plan" element={<SelectPlanRoute />} />
      <Route
        path="/chat/:agentId"
        element={
          <RequireAuth>
            <ZelmApiProvider>
              <PopoutChatPage popout />
            </ZelmApiProvider>
          </RequireAuth>
        }
      />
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
