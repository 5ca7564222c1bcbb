// Records as the REST groups deliver them. The client passes them through
// unchecked, so the platform may send more members than are typed here; the
// screens read only these. Times are ISO 8601 texts, amounts US dollars.
import type {
  AgentRuntime,
  AgentStatus,
  AiProvider,
  BalanceStatus,
  GoalStatus,
  HostingType,
  IntegrationDesiredStatus,
  IntegrationInstallStatus,
  LimitScope,
  MemberRole,
  MemberType,
  PlanTier,
  ProjectStatus,
  ScopeLevel,
  SubscriptionStatus,
  TtsModel,
} from "./enums";

export type InstanceSize = "small" | "medium" | "large";

export interface AgentVoiceConfig {
  voiceId?: string;
  ttsModel?: TtsModel;
  enabled?: boolean;
}

export interface Agent {
  agentId: string;
  name: string;
  status: AgentStatus;
  /** Why billing suspended the agent. */
  statusReason?: string | null;
  hostingType?: HostingType;
  runtime?: AgentRuntime;
  /** Managed agents only. */
  instanceSpec?: { type: InstanceSize } | null;
  defaultModel?: string | null;
  avatarUrl?: string | null;
  voiceConfig?: AgentVoiceConfig | null;
  connectionStatus?: { lastSeen?: string | null } | null;
  setupComplete?: boolean;
  llmConfigured?: boolean;
  templateKey?: string | null;
  cliVersion?: string | null;
  includedIntegrations?: string[];
  createdAt?: string;
  updatedAt?: string;
}

export interface ModelCatalogEntry {
  modelId: string;
  provider: AiProvider;
  name: string;
  description?: string;
  /** US dollars per million tokens. */
  pricing?: { input: number; output?: number };
}

export interface PlatformSubscription {
  /** Beyond the enumeration the platform also sends "trialing" and "incomplete_expired". */
  status: SubscriptionStatus | "trialing" | "incomplete_expired" | (string & {});
  tier?: PlanTier | null;
}

export type SizeTable<T> = Record<InstanceSize, T>;

export interface ManagedAgentEntitlement {
  includedManagedAgents: SizeTable<number>;
  overageUsd: SizeTable<number>;
  hasActivePlatformSub: boolean;
  nextChargeDate?: string | null;
}

export interface UsageWindow {
  /** Per cent of the plan allowance used. */
  usedPct: number;
}

export interface UsageAllocation {
  fourHour: UsageWindow;
  weekly: UsageWindow;
  /** True once the allowance is used up and usage draws on the credit balance. */
  spilledToBalance: boolean;
}

export interface Balance {
  balanceUsd: number;
  lifetimeCreditedUsd: number;
  lifetimeUsedUsd: number;
  status: BalanceStatus;
}

export interface UsageEntry {
  /** The time bucket. */
  windowKey: string;
  costUsd: number;
  product: string;
  displayName?: string;
}

export interface TeamMember {
  memberId: string;
  memberType: MemberType;
  role: MemberRole;
}

export interface Team {
  teamId: string;
  name: string;
  description?: string | null;
  /** Absent or null for a top-level team. */
  parentTeamId?: string | null;
  memberCount?: number;
  subTeamCount?: number;
  members?: TeamMember[];
}

export interface ProjectGoal {
  goalId: string;
  title: string;
  status: GoalStatus;
}

export interface Project {
  projectId: string;
  name: string;
  description?: string | null;
  status: ProjectStatus;
  parentProjectId?: string | null;
  memberCount?: number;
  teamCount?: number;
  subProjectCount?: number;
  goals?: ProjectGoal[];
}

export interface IntegrationInstall {
  integrationId: string;
  desiredStatus: IntegrationDesiredStatus;
  actualStatus: IntegrationInstallStatus;
  version?: string | null;
  config?: Record<string, unknown> | null;
}

/** Where a custom connection's manifest came from. */
export interface CustomConnectionMetadata {
  manifestRepo: string;
  manifestPath: string;
  manifestCommit?: string;
  manifestRef?: string;
}

export interface Connection {
  connectionId: string;
  /** "custom" for a connection built from a manifest. */
  provider: string;
  scope?: string;
  providerMetadata?: (Partial<CustomConnectionMetadata> & Record<string, unknown>) | null;
}

/** The owner of secrets, knowledge and role assignments. */
export interface Scope {
  scope: ScopeLevel;
  scopeId: string;
}

/** Usage limits name their owner with a limit scope instead. */
export interface LimitOwner {
  scopeType: LimitScope;
  scopeId: string;
}
