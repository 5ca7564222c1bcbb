export { AgentsApi } from "./agents";
export { AiApi, buildUsageQuery } from "./ai";
export { ChatApi } from "./chat";
export { TemplatesApi, buildQuery } from "./templates";
export { AuthApi } from "./auth";
export { OrgApi } from "./org";
export { IdentityApi } from "./identity";
export { TeamsApi } from "./teams";
export { ProjectsApi } from "./projects";
export { MsTeamsApi } from "./msTeams";
export { BalanceApi } from "./balance";
export { BillingApi } from "./billing";
export { PromotionsApi } from "./promotions";
export { createInsightsApi, type InsightsApi } from "./insights";
export { IntegrationsApi } from "./integrations";
export { ConnectApi, connectionQuery, channelQuery } from "./connect";
export { SyncApi } from "./sync";
export { SupportApi } from "./support";
export { RemoteApi } from "./remote";
export { NotificationsApi } from "./notifications";
export { SecretsApi } from "./secrets";
export { KnowledgeApi } from "./knowledge";
export { DatabasesApi } from "./databases";
export { MemoryApi } from "./memory";
export { encodePath } from "./path";

export type { AvatarPresign, AvatarPresignRequest, ModelPolicy } from "./agents";
export type { UsageQuery, LeaderboardQuery, AgentUserBreakdownQuery } from "./ai";
export type { AttachmentDescriptor, PresignedAttachment } from "./chat";
export type { BrowseFilter, TemplateRecord } from "./templates";
export type { CreateTokenInput, DeviceCodeApproval, CompleteOnboardingInput } from "./auth";
export type { Role, RoleAssignment, RoleAssignmentKey, RoleFilter } from "./org";
export type { ContactFilter } from "./identity";
export type { FileUploadTarget } from "./teams";
export type { CreditTransaction, TransactionQuery, UsageLimit } from "./balance";
export type { PaymentMethod } from "./billing";
export type { Redemption } from "./promotions";
export type { InsightsUsageQuery, InsightsAgentUsageQuery } from "./insights";
export type { InstallIntegrationInput, RegistryEntry } from "./integrations";
export type { ConnectionFilter, ChannelFilter, CustomConnectionPointer } from "./connect";
export type { SyncFile, SyncFileContent, SyncFileVersion, FileListOptions } from "./sync";
export type { Secret, SecretSummary, SecretField, SecretFilter, SecretHistoryEntry, SecretRef, SecretScope } from "./secrets";
export type {
  DocUploadRequest,
  DocUploadTarget,
  KnowledgeDoc,
  KnowledgeProfile,
  KnowledgeRevision,
  KnowledgeScope,
  ScopeFact,
} from "./knowledge";
export type { DocumentListOptions, AuditLogFilter } from "./databases";
export type { MemorySearchOptions, MemorySearchResult, MemoryStats, TimelineEntry } from "./memory";
