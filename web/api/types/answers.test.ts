// @vitest-environment node
import { describe, expect, it } from "vitest";
import { readAnswer, readCached, type Answer } from "../query/answers";
import * as answers from "./answers";

const agent = { agentId: "agt_1", name: "Atlas", status: "running" };
const read = <T>(answer: Answer<T>, data: unknown) => readAnswer(answer, { ok: true, data });
const unreadable = (answer: Answer<unknown>) => ({ ok: false, error: answer.unreadable });

describe("single records", () => {
  it.each<[string, Answer<unknown>, unknown, unknown]>([
    ["an agent with only what every agent has", answers.agentRecord, agent, agent],
    [
      "an agent with null where the platform leaves a member unset",
      answers.agentRecord,
      { ...agent, statusReason: null, avatarUrl: null, defaultModel: null, instanceSpec: null, voiceConfig: null, includedIntegrations: null },
      { ...agent, statusReason: null, avatarUrl: null, defaultModel: null, instanceSpec: null, voiceConfig: null },
    ],
    ["an agent with no included integrations", answers.agentRecord, { ...agent, includedIntegrations: [] }, { ...agent, includedIntegrations: [] }],
    ["an agent keeps members the screens do not read", answers.agentRecord, { ...agent, extra: { x: 1 } }, { ...agent, extra: { x: 1 } }],
    ["no agent (a 404)", answers.agentRecord, null, null],
    [
      "a balance sent as numeric text reads as numbers",
      answers.balance,
      { balanceUsd: "12.50", lifetimeCreditedUsd: 50, lifetimeUsedUsd: "-1e1", status: "active" },
      { balanceUsd: 12.5, lifetimeCreditedUsd: 50, lifetimeUsedUsd: -10, status: "active" },
    ],
    ["a profile without links", answers.knowledgeProfile, { about: "We build" }, { about: "We build" }],
    ["a profile whose links are null", answers.knowledgeProfile, { about: "We build", links: null }, { about: "We build" }],
    ["permissions not sent at all", answers.myPermissions, {}, null],
    ["auto-recharge settings", answers.autoRecharge, { enabled: true, thresholdUsd: 10, amountUsd: "25" }, { enabled: true, thresholdUsd: 10, amountUsd: 25 }],
  ])("%s", (_label, answer, data, expected) => {
    expect(read(answer, data)).toEqual({ ok: true, data: expected });
  });

  it.each<[string, Answer<unknown>, unknown]>([
    ["an agent whose name is null", answers.agentRecord, { ...agent, name: null }],
    ["an agent whose name is an object", answers.agentRecord, { ...agent, name: { first: "A" } }],
    ["an agent whose status reason is a number", answers.agentRecord, { ...agent, statusReason: 402 }],
    ["a balance in words", answers.balance, { balanceUsd: "lots", lifetimeCreditedUsd: 0, lifetimeUsedUsd: 0, status: "active" }],
    ["a balance that is an empty text", answers.balance, { balanceUsd: "", lifetimeCreditedUsd: 0, lifetimeUsedUsd: 0, status: "active" }],
    ["a profile whose links are not a list", answers.knowledgeProfile, { links: "https://x.test" }],
    ["auto-recharge switched on in words", answers.autoRecharge, { enabled: "yes", thresholdUsd: 10, amountUsd: 25 }],
    ["auto-recharge without its switch", answers.autoRecharge, { thresholdUsd: 10, amountUsd: 25 }],
    ["auto-recharge with an amount in words", answers.autoRecharge, { enabled: true, thresholdUsd: 10, amountUsd: "lots" }],
    ["auto-recharge without amounts", answers.autoRecharge, { enabled: false }],
    ["auto-recharge whose amount is null", answers.autoRecharge, { enabled: true, thresholdUsd: 10, amountUsd: null }],
    ["auto-recharge whose threshold is null", answers.autoRecharge, { enabled: true, thresholdUsd: null, amountUsd: 25 }],
    [
      "an entitlement with a price in words",
      answers.managedAgentEntitlement,
      { includedManagedAgents: { small: 1, medium: 0, large: 0 }, overageUsd: { small: "n/a", medium: 1, large: 2 }, hasActivePlatformSub: true },
    ],
  ])("%s does not read", (_label, answer, data) => {
    expect(read(answer, data)).toEqual(unreadable(answer));
  });

  it("names what could not be read", () => {
    expect(read(answers.agentRecord, { name: 1 })).toEqual({ ok: false, error: "The platform sent an agent this app cannot read." });
  });
});

describe("the record an address names", () => {
  const other = "The platform sent another agent than the one asked for.";
  it.each<[string, unknown, unknown]>([
    ["its own record reads", agent, { ok: true, data: agent }],
    ["no record (a 404) reads as none", null, { ok: true, data: null }],
    ["another agent's record fails", { ...agent, agentId: "agt_2", name: "Juniper" }, { ok: false, error: other }],
    ["a record without an id does not read", { name: "Atlas", status: "running" }, unreadable(answers.agentRecord)],
  ])("%s", (_label, data, expected) => {
    expect(read(answers.agentRecordFor("agt_1"), data)).toEqual(expected);
  });

  it("keeps a change's answer only when it is the same agent", () => {
    expect(readCached(answers.agentRecordFor("agt_1"), agent)).toEqual({ value: agent });
    expect(readCached(answers.agentRecordFor("agt_1"), { ...agent, agentId: "agt_2" })).toBeNull();
  });
});

describe("lists", () => {
  it.each<[string, Answer<unknown[]>, unknown, unknown[]]>([
    ["agents: a null entry and an unnamed agent are dropped", answers.agentList, { agents: [agent, null, { ...agent, agentId: "agt_2", name: 3 }] }, [agent]],
    ["agents: an empty list", answers.agentList, { agents: [] }, []],
    ["agents: a missing list is empty", answers.agentList, {}, []],
    ["online agents: ids only", answers.onlineAgents, { agents: ["agt_1", 7, null, ""] }, ["agt_1"]],
    [
      "payment methods: a numeric brand is dropped",
      answers.paymentMethods,
      { paymentMethods: [{ paymentMethodId: "pm_1", brand: "visa" }, { paymentMethodId: "pm_2", brand: 4 }] },
      [{ paymentMethodId: "pm_1", brand: "visa" }],
    ],
    [
      "models: a price in text reads as a number, a price in words drops the model",
      answers.modelCatalogue,
      {
        models: [
          { modelId: "m1", provider: "anthropic", name: "One", pricing: { input: "3" } },
          { modelId: "m2", provider: "openai", name: "Two", pricing: { input: "cheap" } },
          { modelId: "m3", provider: "openai", name: "Three" },
        ],
      },
      [
        { modelId: "m1", provider: "anthropic", name: "One", pricing: { input: 3 } },
        { modelId: "m3", provider: "openai", name: "Three" },
      ],
    ],
    [
      "usage: a cost in text is a number, a cost that is an object drops the entry",
      answers.usageEntries,
      { entries: [{ windowKey: "d1", costUsd: "1.25", product: "chat" }, { windowKey: "d2", costUsd: {}, product: "chat" }] },
      [{ windowKey: "d1", costUsd: 1.25, product: "chat" }],
    ],
    [
      "facts: one whose text is an object is dropped",
      answers.scopeFacts,
      { facts: [{ factId: "f1", text: "Ships on Fridays" }, { factId: "f2", text: { en: "x" } }] },
      [{ factId: "f1", text: "Ships on Fridays" }],
    ],
    [
      "documents: one whose path is not text is dropped",
      answers.knowledgeDocs,
      { files: [{ filePath: 4, fileName: "a.md", size: 1, updatedAt: "t" }, { filePath: "b.md", fileName: "b.md", size: "2", updatedAt: "t" }] },
      [{ filePath: "b.md", fileName: "b.md", size: 2, updatedAt: "t" }],
    ],
    [
      "installed integrations: a null entry is dropped",
      answers.integrationInstalls,
      { integrations: [null, { integrationId: "sync", desiredStatus: "active", actualStatus: "active" }] },
      [{ integrationId: "sync", desiredStatus: "active", actualStatus: "active" }],
    ],
    [
      "the integration registry: an entry whose supported agents are not a list of names is dropped",
      answers.integrationRegistry,
      {
        integrations: [
          { id: "slack", name: "Slack", supported_agents: { halvard: true } },
          { id: "gmail", name: "Gmail", supported_agents: ["halvard", 3] },
          { id: "notion", name: "Notion", visibility: 1 },
          { id: "drive", name: "Drive", supported_agents: null, visibility: "public" },
          { id: "sync", name: "Sync", supported_agents: ["halvard"] },
        ],
      },
      [
        { id: "drive", name: "Drive", visibility: "public" },
        { id: "sync", name: "Sync", supported_agents: ["halvard"] },
      ],
    ],
    [
      "memories: one whose time does not read stays, without a time",
      answers.memoryTimeline,
      { entries: [{ id: "m1", text: "Tea", timestamp: "yesterday" }, { id: "m2", text: "Coffee", timestamp: "1700000000" }] },
      [{ id: "m1", text: "Tea" }, { id: "m2", text: "Coffee", timestamp: 1_700_000_000 }],
    ],
    [
      "revisions: one whose time does not read stays, without a time",
      answers.knowledgeRevisions,
      { revisions: [{ revisionId: "r1", s3VersionId: "v1", author: "a", authorKind: "user", createdAt: { at: 1 }, byteSize: 1 }] },
      [{ revisionId: "r1", s3VersionId: "v1", author: "a", authorKind: "user", byteSize: 1 }],
    ],
    [
      "role assignments: one whose date does not read stays, without a date",
      answers.roleAssignments,
      { assignments: [{ roleId: "r", subjectType: "user", subjectId: "u", scopeType: "org", scopeId: "o", assignedAt: 17 }] },
      [{ roleId: "r", subjectType: "user", subjectId: "u", scopeType: "org", scopeId: "o" }],
    ],
    [
      "secrets: a description sent as null reads as absent",
      answers.secrets,
      { secrets: [{ secretId: "s1", secretName: "db", category: "database", description: null, fieldKeys: [], tags: [] }] },
      [{ secretId: "s1", secretName: "db", category: "database", fieldKeys: [], tags: [] }],
    ],
  ])("%s", (_label, answer, data, expected) => {
    expect(read(answer, data)).toEqual({ ok: true, data: expected });
  });

  it("a list that is not a list fails its query instead of showing as empty", () => {
    expect(read(answers.scopeFacts, { facts: { f1: "x" } })).toEqual(unreadable(answers.scopeFacts));
  });

  it("what a list read gives reads again the same way, so the persisted copy restores as it was written", () => {
    const first = read(answers.modelCatalogue, { models: [{ modelId: "m1", provider: "p", name: "One", pricing: { input: "3" } }] });
    expect(first.ok && readCached(answers.modelCatalogue, first.data)).toEqual({ value: first.ok ? first.data : null });
  });
});
