// Wire values of the platform's enumerations. Each is a constant record from a
// member name to the value on the wire, in declaration order; screens compare
// against the values.

/** The union of a constant record's values. */
export type EnumValue<E extends Record<string, string>> = E[keyof E];

/** The values of an enumeration, in declaration order. */
export function enumValues<E extends Record<string, string>>(enumeration: E): EnumValue<E>[] {
  return Object.values(enumeration) as EnumValue<E>[];
}

export const SubscriptionStatus = {
  Active: "active",
  PastDue: "past_due",
  Canceled: "canceled",
  Incomplete: "incomplete",
} as const;
export type SubscriptionStatus = EnumValue<typeof SubscriptionStatus>;

export const AiProvider = {
  Anthropic: "anthropic",
  OpenAI: "openai",
  DeepSeek: "deepseek",
  Google: "google",
  MiniMax: "minimax",
  Mistral: "mistral",
  XAI: "xai",
  Zhipu: "zhipu",
  OpenRouter: "openrouter",
  ElevenLabs: "elevenlabs",
  Twilio: "twilio",
  ClaudeMax: "claude-max",
  OpenAICodexMax: "openai-codex-max",
  GeminiMax: "gemini-max",
} as const;
export type AiProvider = EnumValue<typeof AiProvider>;

export const BillingInterval = { Month: "month", Year: "year" } as const;
export type BillingInterval = EnumValue<typeof BillingInterval>;

export const SubscriptionKind = {
  ManagedHosting: "managed-hosting",
  PlatformTier: "platform-tier",
  Integration: "integration",
  Other: "other",
} as const;
export type SubscriptionKind = EnumValue<typeof SubscriptionKind>;

export const PlanTier = {
  IndividualLite: "individual_lite",
  IndividualNormal: "individual_normal",
  IndividualPro: "individual_pro",
  IndividualMax: "individual_max",
  OrgFree: "org_free",
  OrgProfessional: "org_professional",
  OrgEnterprise: "org_enterprise",
} as const;
export type PlanTier = EnumValue<typeof PlanTier>;

export const StartupApplicationStatus = { Pending: "pending", Approved: "approved", Denied: "denied" } as const;
export type StartupApplicationStatus = EnumValue<typeof StartupApplicationStatus>;

export const StartupStage = { PreSeed: "pre-seed", Seed: "seed", SeriesA: "series-a" } as const;
export type StartupStage = EnumValue<typeof StartupStage>;

export const AgentStatus = {
  Active: "active",
  Pending: "pending",
  Provisioning: "provisioning",
  Starting: "starting",
  Running: "running",
  Stopping: "stopping",
  Stopped: "stopped",
  Rebooting: "rebooting",
  Failing: "failing",
  Failed: "failed",
  BillingSuspended: "billing_suspended",
  Waitlisted: "waitlisted",
  Deleted: "deleted",
} as const;
export type AgentStatus = EnumValue<typeof AgentStatus>;

export const HostingType = { SelfHosted: "self-hosted", Managed: "managed" } as const;
export type HostingType = EnumValue<typeof HostingType>;

export const AgentRuntime = { Halvard: "halvard", Mirvane: "mirvane", Hermes: "hermes" } as const;
export type AgentRuntime = EnumValue<typeof AgentRuntime>;

export const TtsModel = { ElevenLabsTurbo: "elevenlabs-turbo", ElevenLabsStandard: "elevenlabs-standard" } as const;
export type TtsModel = EnumValue<typeof TtsModel>;

export const ScopeLevel = { Org: "org", Team: "team", Project: "project", Agent: "agent" } as const;
export type ScopeLevel = EnumValue<typeof ScopeLevel>;

export const IntegrationVisibility = { Public: "public", Hidden: "hidden" } as const;
export type IntegrationVisibility = EnumValue<typeof IntegrationVisibility>;

export const IntegrationDesiredStatus = { Active: "active", Removed: "removed" } as const;
export type IntegrationDesiredStatus = EnumValue<typeof IntegrationDesiredStatus>;

export const IntegrationInstallStatus = {
  Installing: "installing",
  Active: "active",
  Error: "error",
  Removing: "removing",
  Inactive: "inactive",
  Unknown: "unknown",
} as const;
export type IntegrationInstallStatus = EnumValue<typeof IntegrationInstallStatus>;

export const BalanceStatus = { Active: "active", Depleted: "depleted", Paused: "paused" } as const;
export type BalanceStatus = EnumValue<typeof BalanceStatus>;

export const CreditTransactionType = {
  Usage: "usage",
  SubscriptionUsage: "subscription_usage",
  TopUp: "top_up",
  SubscriptionCredit: "subscription_credit",
  AutoRecharge: "auto_recharge",
  AdminGift: "admin_gift",
  ReferralCredit: "referral_credit",
  PromoCredit: "promo_credit",
  Refund: "refund",
  WelcomeCredit: "welcome_credit",
} as const;
export type CreditTransactionType = EnumValue<typeof CreditTransactionType>;

export const CreditTransactionStatus = { Pending: "pending", Completed: "completed", Failed: "failed" } as const;
export type CreditTransactionStatus = EnumValue<typeof CreditTransactionStatus>;

export const LimitPeriod = { Hour: "hour", Day: "day", Week: "week", Month: "month", Year: "year" } as const;
export type LimitPeriod = EnumValue<typeof LimitPeriod>;

export const LimitScope = { Tenant: "tenant", Agent: "agent", Team: "team", Project: "project" } as const;
export type LimitScope = EnumValue<typeof LimitScope>;

export const ReferralCodeStatus = { Active: "active", Paused: "paused", Revoked: "revoked" } as const;
export type ReferralCodeStatus = EnumValue<typeof ReferralCodeStatus>;

export const ReferralStatus = {
  PendingCard: "pending_card",
  CardFulfilled: "card_fulfilled",
  Completed: "completed",
  Failed: "failed",
} as const;
export type ReferralStatus = EnumValue<typeof ReferralStatus>;

export const PromotionRewardType = {
  BalanceCredit: "balance_credit",
  SubscriptionDiscount: "subscription_discount",
  FreeTrial: "free_trial",
  UsageDiscount: "usage_discount",
} as const;
export type PromotionRewardType = EnumValue<typeof PromotionRewardType>;

export const PromotionCodeStatus = { Active: "active", Paused: "paused", Revoked: "revoked" } as const;
export type PromotionCodeStatus = EnumValue<typeof PromotionCodeStatus>;

export const PromotionRedemptionStatus = { Pending: "pending", Completed: "completed", Failed: "failed" } as const;
export type PromotionRedemptionStatus = EnumValue<typeof PromotionRedemptionStatus>;

export const PromotionGrantStatus = { Pending: "pending", Consumed: "consumed", Expired: "expired" } as const;
export type PromotionGrantStatus = EnumValue<typeof PromotionGrantStatus>;

export const PromotionSource = { Admin: "admin", Promo: "promo" } as const;
export type PromotionSource = EnumValue<typeof PromotionSource>;

export const SyncStatus = { Synced: "synced", Stale: "stale", Error: "error" } as const;
export type SyncStatus = EnumValue<typeof SyncStatus>;

export const StorageClass = { Standard: "STANDARD", GlacierIR: "GLACIER_IR" } as const;
export type StorageClass = EnumValue<typeof StorageClass>;

export const SyncOperation = { Push: "push", Pull: "pull", Delete: "delete", Restore: "restore" } as const;
export type SyncOperation = EnumValue<typeof SyncOperation>;

export const SyncOperationResult = { Success: "success", Error: "error" } as const;
export type SyncOperationResult = EnumValue<typeof SyncOperationResult>;

export const CreatorKind = { User: "user", Agent: "agent", Support: "support", Wizard: "wizard" } as const;
export type CreatorKind = EnumValue<typeof CreatorKind>;

export const EnvironmentKind = { Dev: "dev", Test: "test", Demo: "demo", Live: "live" } as const;
export type EnvironmentKind = EnumValue<typeof EnvironmentKind>;

export const ChallengeFlowStatus = {
  PendingChallenge: "pending_challenge",
  Creating: "creating",
  Complete: "complete",
  Failed: "failed",
  Expired: "expired",
} as const;
export type ChallengeFlowStatus = EnumValue<typeof ChallengeFlowStatus>;

export const ClaimStatus = { Pending: "pending", Claimed: "claimed", Expired: "expired" } as const;
export type ClaimStatus = EnumValue<typeof ClaimStatus>;

export const TokenType = { Mcp: "mcp", Api: "api", Cli: "cli", Dashboard: "dashboard", Agent: "agent" } as const;
export type TokenType = EnumValue<typeof TokenType>;

export const MemberType = { Agent: "agent", Human: "human" } as const;
export type MemberType = EnumValue<typeof MemberType>;

export const MemberRole = { Admin: "admin", Member: "member" } as const;
export type MemberRole = EnumValue<typeof MemberRole>;

export const ProjectStatus = { Active: "active", Completed: "completed", Archived: "archived" } as const;
export type ProjectStatus = EnumValue<typeof ProjectStatus>;

export const GoalStatus = { Todo: "todo", InProgress: "in-progress", Done: "done" } as const;
export type GoalStatus = EnumValue<typeof GoalStatus>;

export const PlanMode = { Flex: "flex" } as const;
export type PlanMode = EnumValue<typeof PlanMode>;

export const ResourceStatus = {
  Provisioning: "provisioning",
  Active: "active",
  Suspended: "suspended",
  Deleting: "deleting",
  Error: "error",
} as const;
export type ResourceStatus = EnumValue<typeof ResourceStatus>;
