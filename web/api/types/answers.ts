// What the screens read of the platform's answers, as schemas. Each query reads
// its answer through one of these before it reaches the cache (see
// query/answers.ts): a list drops the records that do not read, a single record
// that does not read fails its query. Members the screens do not read pass
// through untouched, so the records keep the shape the platform gave them.
import { z } from "zod";
import { answerForId, defineAnswer, defineListAnswer, defineRecordAnswer, member, readableList } from "../query/answers";
import type { ModelPolicy } from "../groups/agents";
import type { CreditTransaction, UsageLimit } from "../groups/balance";
import type { PaymentMethod } from "../groups/billing";
import type { RegistryEntry } from "../groups/integrations";
import type { KnowledgeDoc, KnowledgeProfile, KnowledgeRevision, ScopeFact } from "../groups/knowledge";
import type { MemorySearchResult, MemoryStats, TimelineEntry } from "../groups/memory";
import type { Role, RoleAssignment } from "../groups/org";
import type { Secret, SecretHistoryEntry, SecretSummary } from "../groups/secrets";
import type { SyncFile, SyncFileContent, SyncFileVersion } from "../groups/sync";
import type {
  Agent,
  Balance,
  Connection,
  IntegrationInstall,
  ManagedAgentEntitlement,
  ModelCatalogEntry,
  PlatformSubscription,
  UsageAllocation,
  UsageEntry,
} from "./records";

const NUMERIC_TEXT = /^\s*-?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$/;

/** A number; one sent as numeric text ("12.50") reads as that number, any other text does not. */
export const numeric = z.union([z.number(), z.string().regex(NUMERIC_TEXT).transform(Number)]).pipe(z.number());

const text = z.string();
const id = z.string().min(1);
const flag = z.boolean();
/** An object whose unread members pass through. */
const record = z.looseObject;
/** An optional member; the platform sends `null` for many it leaves unset, which reads as absent. */
const maybe = <T extends z.ZodType>(schema: T) => schema.nullish().transform((value) => value ?? undefined);
/**
 * A date member: one that does not read is left unset, so it shows as an
 * unknown date and never costs its record.
 */
const dateText = text.optional().catch(undefined);
const epochSeconds = numeric.optional().catch(undefined);
/** Read as the type the screens use; the schema checks what they read of it. */
const as = <T>(schema: z.ZodType) => schema as unknown as z.ZodType<T>;

// Agents

export const AgentSchema = as<Agent>(
  record({
    agentId: id,
    name: text,
    status: text,
    statusReason: text.nullish(),
    hostingType: maybe(text),
    runtime: maybe(text),
    instanceSpec: record({ type: text }).nullish(),
    defaultModel: text.nullish(),
    avatarUrl: text.nullish(),
    voiceConfig: record({ voiceId: maybe(text), ttsModel: maybe(text), enabled: maybe(flag) }).nullish(),
    connectionStatus: record({ lastSeen: text.nullish() }).nullish(),
    setupComplete: maybe(flag),
    llmConfigured: maybe(flag),
    templateKey: text.nullish(),
    cliVersion: text.nullish(),
    // Sent as null by agents created before bundled integrations existed.
    includedIntegrations: readableList(text).nullish().transform((list) => list ?? undefined),
    createdAt: maybe(text),
    updatedAt: maybe(text),
  }),
);

export const agentList = defineListAnswer("agents.list", AgentSchema, "agents", "agents");
/** The agent page's record; null when the platform has no such agent. */
export const agentRecord = defineRecordAnswer("agents.record", AgentSchema.nullable(), "an agent");
/** The record of the agent `agentId` names: another agent's record fails, so no page takes it for its own. */
export const agentRecordFor = (agentId: string) => answerForId(agentRecord, agentId, (agent) => agent.agentId, "agent");
export const onlineAgents = defineListAnswer("agents.online", id, "agents", "online agents");
export const myPermissions = defineAnswer(
  "auth.permissions",
  readableList(text).nullable(),
  "The platform sent permissions this app cannot read.",
  (data) => member("permissions")(data) ?? null,
);

export const modelPolicy = defineRecordAnswer(
  "agents.modelPolicy",
  as<ModelPolicy>(record({ approvedModels: readableList(text).nullish() })),
  "a model policy",
);

export const ModelSchema = as<ModelCatalogEntry>(
  record({
    modelId: id,
    provider: text,
    name: text,
    description: maybe(text),
    pricing: maybe(record({ input: numeric, output: maybe(numeric) })),
  }),
);
export const modelCatalogue = defineListAnswer("ai.models", ModelSchema, "models", "models");

const ManagedPlanSchema = record({
  plan: text,
  pricing: record({ month: record({ priceUsd: numeric.nullish() }).nullish() }).nullish(),
  specs: record({ cpu: text.nullish(), memory: text.nullish(), storage: text.nullish() }).nullish(),
});
/** The plans answer as sent: `parseManagedPlans` turns it into the wizard's plans. */
export const managedPlans = defineRecordAnswer(
  "billing.plans",
  record({ managedPlans: readableList(ManagedPlanSchema) }),
  "plans",
);

// Billing

export const balance = defineRecordAnswer(
  "billing.balance",
  as<Balance>(
    record({ balanceUsd: numeric, lifetimeCreditedUsd: numeric, lifetimeUsedUsd: numeric, status: text }),
  ),
  "a balance",
);

const usageWindow = record({ usedPct: numeric });
export const usageAllocation = defineRecordAnswer(
  "billing.usageAllocation",
  as<UsageAllocation>(record({ fourHour: usageWindow, weekly: usageWindow, spilledToBalance: flag })),
  "a usage allowance",
);

/**
 * Settings with a member that does not read fail their query, so they never
 * reach the form nor the persisted copy: a form filled from its defaults in
 * place of a missing amount would save those over the stored one.
 */
export const autoRecharge = defineRecordAnswer(
  "billing.autoRecharge",
  record({ enabled: flag, thresholdUsd: numeric, amountUsd: numeric }).nullable(),
  "auto-recharge settings",
  (data) => data ?? null,
);

export const PaymentMethodSchema = as<PaymentMethod>(
  record({ paymentMethodId: id, brand: maybe(text), last4: maybe(text), isDefault: maybe(flag) }),
);
export const paymentMethods = defineListAnswer("billing.paymentMethods", PaymentMethodSchema, "paymentMethods", "payment methods");

const sizeTable = record({ small: numeric, medium: numeric, large: numeric });
export const managedAgentEntitlement = defineRecordAnswer(
  "billing.managedAgentEntitlement",
  as<ManagedAgentEntitlement>(
    record({
      includedManagedAgents: sizeTable,
      overageUsd: sizeTable,
      hasActivePlatformSub: flag,
      nextChargeDate: text.nullish(),
    }),
  ),
  "a managed-agent entitlement",
);

/** Read by the wizard's charge preview, which checks each member itself. */
export const managedAgentPreview = defineRecordAnswer("billing.managedAgentPreview", record({}), "a charge preview");

export const transactions = defineListAnswer(
  "billing.transactions",
  as<CreditTransaction>(
    record({
      transactionId: id,
      createdAt: text,
      type: text,
      status: text,
      amountUsd: numeric,
      balanceAfterUsd: maybe(numeric),
    }),
  ),
  "transactions",
  "transactions",
);

const optionalAmount = maybe(numeric);
export const usageLimits = defineListAnswer(
  "billing.usageLimits",
  as<UsageLimit>(
    record({
      limitId: id,
      scopeType: text,
      scopeId: text.nullish(),
      serviceType: maybe(text),
      provider: maybe(text),
      product: maybe(text),
      limitPerHourUsd: optionalAmount,
      limitPerDayUsd: optionalAmount,
      limitPerWeekUsd: optionalAmount,
      limitPerMonthUsd: optionalAmount,
      limitPerYearUsd: optionalAmount,
    }),
  ),
  null,
  "usage limits",
);

export const platformSubscription = defineRecordAnswer(
  "platform.subscription",
  as<PlatformSubscription>(record({ status: text, tier: text.nullish() })),
  "a subscription",
);

export const usageEntries = defineListAnswer(
  "insights.usage",
  as<UsageEntry>(record({ windowKey: text, costUsd: numeric, product: text, displayName: maybe(text) })),
  "entries",
  "usage entries",
);

// Connections and integrations

export const ConnectionSchema = as<Connection>(
  record({ connectionId: id, provider: text, scope: maybe(text), providerMetadata: record({}).nullish() }),
);
export const connections = defineListAnswer("connections.list", ConnectionSchema, "connections", "connections");
/** Read by the credential form, which checks each member itself. */
export const manifestSpecs = defineRecordAnswer("connections.manifestSpecs", record({}), "a connection manifest");

export const integrationInstalls = defineListAnswer(
  "integrations.installed",
  as<IntegrationInstall>(
    record({
      integrationId: id,
      desiredStatus: text,
      actualStatus: text,
      version: text.nullish(),
      config: record({}).nullish(),
    }),
  ),
  "integrations",
  "integrations",
);

export const integrationRegistry = defineListAnswer(
  "integrations.registry",
  as<RegistryEntry>(
    record({
      id: id,
      name: text,
      latest: maybe(text),
      description: maybe(text),
      // Which agents may install an entry: an entry that does not say in a readable way is left out.
      visibility: maybe(text),
      supported_agents: maybe(z.array(text)),
    }),
  ),
  "integrations",
  "integrations",
);

// Agent files

export const agentFiles = defineListAnswer(
  "files.list",
  as<SyncFile>(
    record({ filePath: id, size: numeric, modified: text, contentHash: maybe(text), storageClass: maybe(text) }),
  ),
  "files",
  "files",
);
export const agentFile = defineRecordAnswer(
  "files.detail",
  as<SyncFileContent>(
    record({
      filePath: maybe(text),
      size: maybe(numeric),
      modified: maybe(text),
      content: maybe(text),
      presignedUrl: maybe(text),
    }),
  ),
  "a file",
);
/**
 * The file `path` names: an answer that names another path fails, so the
 * viewer never shows it, nor saves it, as this file's text. One that names no
 * path is taken as the file asked for.
 */
export const agentFileFor = (path: string) => answerForId(agentFile, path, (file) => file.filePath ?? path, "file");
/** A document's text as the object store sent it; kept in memory only, like every file body. */
export const textBody = defineAnswer("text.body", text, "The store sent a document this app cannot read.");
export const agentFileVersions = defineListAnswer(
  "files.versions",
  as<SyncFileVersion>(record({ versionId: id, lastModified: text, size: numeric, isLatest: flag })),
  "versions",
  "file versions",
);

// Secrets

const SecretSummarySchema = as<SecretSummary>(
  record({
    secretId: id,
    secretName: text,
    category: text,
    description: maybe(text),
    fieldKeys: readableList(text),
    tags: readableList(text),
  }),
);
export const secrets = defineListAnswer("secrets.list", SecretSummarySchema, "secrets", "secrets");
export const secret = defineRecordAnswer(
  "secrets.aggregate",
  as<Secret>(
    record({
      secretId: id,
      secretName: text,
      category: text,
      description: maybe(text),
      tags: readableList(text),
      fields: readableList(
        record({ key: id, sensitivity: z.enum(["plaintext", "encrypted"]), format: maybe(text), value: maybe(text) }),
      ),
    }),
  ),
  "a secret",
);
/** The secret `secretId` names: another secret's record fails, so no editor is filled from it. */
export const secretFor = (secretId: string) => answerForId(secret, secretId, (record) => record.secretId, "secret");
export const secretHistory = defineListAnswer(
  "secrets.history",
  as<SecretHistoryEntry>(
    record({
      changelogVersion: z.union([z.number(), text]),
      timestamp: text,
      action: text,
      fieldKey: maybe(text),
      changedBy: record({ kind: text, id: text }),
      reason: maybe(text),
    }),
  ),
  "entries",
  "history entries",
);

// Roles

export const roles = defineListAnswer(
  "orgPermissions.roles",
  as<Role>(
    record({
      id: id,
      name: text,
      description: maybe(text),
      isBuiltIn: maybe(flag),
      permissions: maybe(readableList(text)),
    }),
  ),
  "roles",
  "roles",
);
export const roleAssignments = defineListAnswer(
  "orgPermissions.assignments",
  as<RoleAssignment>(
    record({
      roleId: id,
      subjectType: text,
      subjectId: id,
      scopeType: text,
      scopeId: text,
      assignedAt: dateText,
    }),
  ),
  "assignments",
  "role assignments",
);

// Knowledge

export const knowledgeProfile = defineRecordAnswer(
  "knowledge.profile",
  as<KnowledgeProfile>(
    record({
      about: maybe(text),
      description: maybe(text),
      links: maybe(z.array(record({ label: text, url: text }))),
    }),
  ),
  "a knowledge profile",
);
const KnowledgeDocSchema = as<KnowledgeDoc>(record({ filePath: id, fileName: text, size: numeric, updatedAt: text }));
/** One page of a scope's documents. */
export const knowledgeDocs = defineListAnswer("knowledge.docPage", KnowledgeDocSchema, "files", "documents");
/**
 * Every page of a scope's documents, and why the walk stopped short when it
 * did. It keeps the name the cached list had when it was a bare list, so a
 * copy persisted then no longer reads and is fetched anew.
 */
export const knowledgeDocList = defineRecordAnswer(
  "knowledge.docs",
  record({ files: readableList(KnowledgeDocSchema), unfinished: maybe(text) }),
  "documents",
);
export const knowledgeRevisions = defineListAnswer(
  "knowledge.revisions",
  as<KnowledgeRevision>(
    record({
      revisionId: id,
      s3VersionId: text,
      author: text,
      authorKind: text,
      createdAt: dateText,
      byteSize: numeric,
      message: maybe(text),
    }),
  ),
  "revisions",
  "revisions",
);
export const scopeFacts = defineListAnswer(
  "knowledge.facts",
  as<ScopeFact>(record({ factId: id, text: text, sourceType: maybe(text) })),
  "facts",
  "facts",
);

// Memory

const TimelineEntrySchema = as<TimelineEntry>(
  record({ id: id, topic: maybe(text), tag: maybe(text), timestamp: epochSeconds, text: text }),
);
export const memoryStats = defineRecordAnswer(
  "memory.stats",
  as<MemoryStats>(record({ vectorCount: numeric, tripleCount: numeric })),
  "memory statistics",
);
export const memoryTimeline = defineListAnswer("memory.timeline", TimelineEntrySchema, "entries", "memories");
export const memorySearch = defineRecordAnswer(
  "memory.search",
  as<MemorySearchResult>(
    record({
      facts: readableList(record({ subject: text, predicate: text, object: text, confidence: numeric })),
      memories: readableList(TimelineEntrySchema),
    }),
  ),
  "search results",
);

// Onboarding

export const onboardingStatus = defineRecordAnswer("auth.onboardingStatus", record({ completed: flag }), "an onboarding status");
export const referralStatus = defineRecordAnswer("promotions.referralStatus", record({ hasRedeemed: flag }), "a referral status");
