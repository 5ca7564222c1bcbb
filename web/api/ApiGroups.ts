import type { ApiClient } from "./client";
import {
  AgentsApi,
  AiApi,
  AuthApi,
  BalanceApi,
  BillingApi,
  ChatApi,
  ConnectApi,
  createInsightsApi,
  DatabasesApi,
  IdentityApi,
  IntegrationsApi,
  KnowledgeApi,
  MemoryApi,
  MsTeamsApi,
  NotificationsApi,
  OrgApi,
  ProjectsApi,
  PromotionsApi,
  RemoteApi,
  SecretsApi,
  SupportApi,
  SyncApi,
  TeamsApi,
  TemplatesApi,
  type InsightsApi,
} from "./groups";

/** The one object through which every screen reaches the REST API. */
export interface ApiGroups {
  agents: AgentsApi;
  ai: AiApi;
  balance: BalanceApi;
  auth: AuthApi;
  billing: BillingApi;
  promotions: PromotionsApi;
  connect: ConnectApi;
  integrations: IntegrationsApi;
  support: SupportApi;
  sync: SyncApi;
  templates: TemplatesApi;
  chat: ChatApi;
  teams: TeamsApi;
  msTeams: MsTeamsApi;
  projects: ProjectsApi;
  org: OrgApi;
  secrets: SecretsApi;
  knowledge: KnowledgeApi;
  databases: DatabasesApi;
  memory: MemoryApi;
  notifications: NotificationsApi;
  identity: IdentityApi;
  remote: RemoteApi;
  insights: InsightsApi;
  client: ApiClient;
}

/** Every endpoint group built over the one client. */
export function createApiGroups(client: ApiClient): ApiGroups {
  return {
    agents: new AgentsApi(client),
    ai: new AiApi(client),
    balance: new BalanceApi(client),
    auth: new AuthApi(client),
    billing: new BillingApi(client),
    promotions: new PromotionsApi(client),
    connect: new ConnectApi(client),
    integrations: new IntegrationsApi(client),
    support: new SupportApi(client),
    sync: new SyncApi(client),
    templates: new TemplatesApi(client),
    chat: new ChatApi(client),
    teams: new TeamsApi(client),
    msTeams: new MsTeamsApi(client),
    projects: new ProjectsApi(client),
    org: new OrgApi(client),
    secrets: new SecretsApi(client),
    knowledge: new KnowledgeApi(client),
    databases: new DatabasesApi(client),
    memory: new MemoryApi(client),
    notifications: new NotificationsApi(client),
    identity: new IdentityApi(client),
    remote: new RemoteApi(client),
    insights: createInsightsApi(client),
    client,
  };
}
