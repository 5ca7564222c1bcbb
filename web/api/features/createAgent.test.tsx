import { act, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { TIMED_OUT } from "../client";
import type { ApiResult } from "../result";
import { deferred } from "../testing/deferred";
import { failed, fakeApi, featuresWrapper, ok, renderFeatureHook } from "../testing/featureHookHarness";
import { agentRosterKeys } from "./agentHooks";
import { pendingCreates } from "./pendingCreates";
import { UNSETTLED_WATCH_MS } from "./unsettledWrites";
import {
  CREATE_CRASHED,
  CREATE_FAILED,
  KEY_UNFINISHED,
  NO_NEW_AGENT,
  SETUP_UNFINISHED,
  useCreateAgent,
  type CreateAgentInput,
  type CreateAgentResult,
} from "./createAgent";

type Answer = () => Promise<ApiResult<unknown>>;

const agent = (agentId: string, name: string) => ({ agentId, name, status: "running" });
/** The agents there are before any creation. */
const EXISTING = [agent("agt_juniper3q", "Juniper")];

function setup(answers: { list?: Answer; create?: Answer; update?: Answer; token?: Answer } = {}, options: { liveInvalidation?: boolean } = {}) {
  const listed = { agents: [...EXISTING] };
  const getAgents = vi.fn(answers.list ?? (async () => ok({ agents: [...listed.agents] })));
  const createAgent = vi.fn(answers.create ?? (async () => ok({ agentId: "agt_new" })));
  const updateAgent = vi.fn(answers.update ?? (async () => ok({ agentId: "agt_new" })));
  const createToken = vi.fn(answers.token ?? (async () => ok({ token: "zlm_key" })));
  const onCreated = vi.fn();
  const api = fakeApi({ agents: { getAgents, createAgent, updateAgent }, auth: { createToken } });
  const rendered = renderFeatureHook(() => useCreateAgent({ onCreated }), { api, ...options });
  const create = (input: CreateAgentInput) => act(() => rendered.result.current.create(input));
  /** Another wizard of the same user and organisation, opened later on the same cache. */
  const another = () => renderHook(() => useCreateAgent(), { wrapper: featuresWrapper(rendered.client, api, "org_1") });
  return { ...rendered, listed, getAgents, createAgent, updateAgent, createToken, onCreated, create, another };
}

const managed: CreateAgentInput = {
  name: "  Atlas ",
  hostingType: "managed",
  instanceType: "small",
  defaultModel: "claude-opus-4-8",
  runtime: "halvard",
  templateKey: "research-analyst",
};
const selfHosted: CreateAgentInput = { name: " Juniper ", hostingType: "self-hosted", instanceType: "small", deferManagedSetup: true };
const key = { label: "Juniper", type: "agent", agentId: "agt_new", scopes: ["gateway:connect"] };
const done = (generatedKey: string | null = null, unfinished: string | null = null) => ({ agentId: "agt_new", generatedKey, unfinished });

describe("useCreateAgent", () => {
  it.each<{
    name: string;
    input: CreateAgentInput;
    answers?: Parameters<typeof setup>[0];
    created: unknown;
    update: unknown;
    token: unknown;
    result: CreateAgentResult | undefined;
    error: string | null;
  }>([
    {
      name: "a managed agent with everything set",
      input: managed,
      created: { name: "Atlas", hostingType: "managed", instanceSpec: { type: "small" }, defaultModel: "claude-opus-4-8", runtime: "halvard" },
      update: { templateKey: "research-analyst", setupComplete: true, llmConfigured: true },
      token: null,
      result: done(),
      error: null,
    },
    {
      name: "a managed agent whose setup is deferred",
      input: { name: "Ledger", hostingType: "managed", deferManagedSetup: true },
      created: { name: "Ledger", hostingType: "managed" },
      update: { llmConfigured: false },
      token: null,
      result: done(),
      error: null,
    },
    {
      name: "a self-hosted agent, which gets its key and never an instance",
      input: selfHosted,
      created: { name: "Juniper", hostingType: "self-hosted" },
      update: { setupComplete: true, llmConfigured: false },
      token: key,
      result: done("zlm_key"),
      error: null,
    },
    {
      name: "a refused creation",
      input: managed,
      answers: { create: async () => failed("Agent limit reached", 402) },
      created: expect.anything(),
      update: null,
      token: null,
      result: undefined,
      error: "Agent limit reached",
    },
    {
      name: "a refused creation without a text",
      input: managed,
      answers: { create: async () => failed("") },
      created: expect.anything(),
      update: null,
      token: null,
      result: undefined,
      error: CREATE_FAILED,
    },
    {
      name: "a creation that throws",
      input: managed,
      answers: { create: async () => Promise.reject(new TypeError("boom")) },
      created: expect.anything(),
      update: null,
      token: null,
      result: undefined,
      error: CREATE_CRASHED,
    },
    {
      name: "a failed key request",
      input: selfHosted,
      answers: { token: async () => failed("Forbidden", 403) },
      created: expect.anything(),
      update: expect.anything(),
      token: key,
      result: done(null, KEY_UNFINISHED),
      error: null,
    },
    {
      name: "a settings update that throws",
      input: managed,
      answers: { update: async () => Promise.reject(new Error("offline")) },
      created: expect.anything(),
      update: expect.anything(),
      token: null,
      result: done(null, SETUP_UNFINISHED),
      error: null,
    },
  ])("$name", async ({ input, answers, created, update, token, result, error }) => {
    const t = setup(answers);
    const given = await t.create(input);
    expect(given).toEqual(result);
    expect(t.createAgent.mock.calls).toEqual([[created]]);
    expect(t.updateAgent.mock.calls).toEqual(update ? [["agt_new", update]] : []);
    expect(t.createToken.mock.calls).toEqual(token ? [[token]] : []);
    expect(t.result.current).toMatchObject({
      creating: false,
      error,
      createdAgentId: result?.agentId ?? null,
      generatedKey: result?.generatedKey ?? null,
      unfinished: result?.unfinished ?? null,
    });
    // Once the agent exists, every list that counts agents is out of date.
    expect(t.invalidated()).toEqual(result ? agentRosterKeys("org_1") : []);
  });


  it.each([
    ["no id", {}],
    ["a null id", { agentId: null }],
    ["the id of an agent there was before", { agentId: "agt_juniper3q" }],
  ])("an answer with %s is a failed creation: nothing is written, no key is made", async (_, answer) => {
    const t = setup({ create: async () => ok(answer) });
    expect(await t.create(selfHosted)).toBeUndefined();
    expect(t.result.current).toMatchObject({ error: NO_NEW_AGENT, createdAgentId: null, generatedKey: null });
    expect(t.updateAgent).not.toHaveBeenCalled();
    expect(t.createToken).not.toHaveBeenCalled();
    expect(t.onCreated).not.toHaveBeenCalled();
  });

  it("sends no creation when the agents there are cannot be read", async () => {
    const t = setup({ list: async () => failed("Agents unavailable", 503) });
    await waitFor(() => expect(t.getAgents).toHaveBeenCalled());
    expect(await t.create(managed)).toBeUndefined();
    expect(t.result.current.error).toBe("Agents unavailable");
    expect(t.createAgent).not.toHaveBeenCalled();
  });

  it("starts no second creation while one runs, and hands back the running one", async () => {
    const pending = deferred<ApiResult<{ agentId: string }>>();
    const t = setup({ create: () => pending.promise });
    let first!: Promise<CreateAgentResult | undefined>;
    let second!: Promise<CreateAgentResult | undefined>;
    act(() => {
      first = t.result.current.create(selfHosted);
    });
    expect(t.result.current.creating).toBe(true);
    act(() => {
      second = t.result.current.create({ ...selfHosted, name: "Other" });
    });
    expect(second).toBe(first);
    await act(async () => pending.resolve(ok({ agentId: "agt_new" })));
    expect(await second).toEqual(done("zlm_key"));
    expect(t.createAgent).toHaveBeenCalledTimes(1);
    expect(t.createToken).toHaveBeenCalledTimes(1);
    await waitFor(() => expect(t.result.current.creating).toBe(false));
  });

  it("finishes only what failed, on the same agent, when retried after a partial failure", async () => {
    const t = setup({ token: vi.fn().mockResolvedValueOnce(failed("Forbidden", 403)).mockResolvedValue(ok({ token: "zlm_2" })) });
    expect(await t.create(selfHosted)).toEqual(done(null, KEY_UNFINISHED));
    expect(t.result.current.error).toBeNull();

    expect(await t.create(selfHosted)).toEqual(done("zlm_2"));
    expect(t.createAgent).toHaveBeenCalledTimes(1);
    expect(t.updateAgent).toHaveBeenCalledTimes(1);
    expect(t.createToken.mock.calls).toEqual([[key], [key]]);
    expect(t.result.current).toMatchObject({ createdAgentId: "agt_new", generatedKey: "zlm_2", unfinished: null });

    // A finished creation leaves nothing to resume: the next one is a new agent.
    await t.create(selfHosted);
    expect(t.createAgent).toHaveBeenCalledTimes(2);
  });

  it("reset clears the outcome and forgets a half-finished agent", async () => {
    const t = setup({ update: async () => failed("Server error", 500) });
    await t.create(managed);
    expect(t.result.current.unfinished).toBe(SETUP_UNFINISHED);
    act(() => t.result.current.reset());
    expect(t.result.current).toMatchObject({ error: null, createdAgentId: null, generatedKey: null, unfinished: null });
    await t.create(managed);
    expect(t.createAgent).toHaveBeenCalledTimes(2);
  });

  it("a new attempt clears the previous error", async () => {
    const t = setup({ create: vi.fn().mockResolvedValueOnce(failed("Busy")).mockResolvedValue(ok({ agentId: "agt_new" })) });
    await t.create(managed);
    expect(t.result.current.error).toBe("Busy");
    expect(await t.create(managed)).toEqual(done());
    expect(t.result.current.error).toBeNull();
  });
});

describe("a creation the platform did not answer in time", () => {
  afterEach(() => {
    vi.useRealTimers();
    pendingCreates.reset();
  });
  // The watch's re-reads run on these; the rest of time goes on, so the waits still poll.
  const fakeWatchTimers = () => vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"], shouldAdvanceTime: true });

  /** Creates `input` with the create timing out, and waits for the hook to say it is checking. */
  async function timedOut(input: CreateAgentInput) {
    fakeWatchTimers();
    const t = setup({ create: async () => failed(TIMED_OUT) }, { liveInvalidation: true });
    await waitFor(() => expect(t.getAgents).toHaveBeenCalled());
    expect(await t.create(input)).toBeUndefined();
    expect(t.result.current.check).toEqual({ state: "checking", reason: "timedOut", sent: input.name.trim() });
    return t;
  }

  it("an agent of the name that appears meanwhile is offered: nothing is written to it and no key is made for it", async () => {
    const t = await timedOut(selfHosted);
    // Records do not say who made them: another user may have made a "Juniper" in these minutes.
    t.listed.agents.push(agent("agt_late", "Juniper"));
    await act(async () => void vi.advanceTimersByTime(5_000));
    await waitFor(() => expect(t.result.current.check).toMatchObject({ state: "found", name: "Juniper", watching: true }));
    expect(t.createAgent).toHaveBeenCalledTimes(1);
    expect(t.updateAgent).not.toHaveBeenCalled();
    expect(t.createToken).not.toHaveBeenCalled();
    expect(t.onCreated).not.toHaveBeenCalled();
    expect(t.result.current).toMatchObject({ error: TIMED_OUT, createdAgentId: null, generatedKey: null });

    act(() => t.result.current.clearCheck());
    expect(t.result.current.check).toEqual({ state: "none" });
  });

  it("a wizard left while its creation is out checks it after the time-out, and so does the next one opened", async () => {
    fakeWatchTimers();
    const pending = deferred<ApiResult<unknown>>();
    const t = setup({ create: () => pending.promise }, { liveInvalidation: true });
    await waitFor(() => expect(t.getAgents).toHaveBeenCalled());
    act(() => void t.result.current.create(managed));
    await waitFor(() => expect(t.createAgent).toHaveBeenCalledTimes(1));
    t.unmount();
    await act(async () => pending.resolve(failed(TIMED_OUT)));

    const next = t.another();
    expect(next.result.current.check).toEqual({ state: "checking", reason: "timedOut", sent: "Atlas" });
    t.listed.agents.push(agent("agt_late", "Atlas"));
    await act(async () => void vi.advanceTimersByTime(5_000));
    await waitFor(() => expect(next.result.current.check).toMatchObject({ state: "found", name: "Atlas" }));
    expect(t.updateAgent).not.toHaveBeenCalled();
    expect(t.createAgent).toHaveBeenCalledTimes(1);
  });

  it("an agent of the same name that was there before is not taken for it: once the re-reads end, it has not appeared", async () => {
    const t = await timedOut(selfHosted);
    await act(async () => void vi.advanceTimersByTime(UNSETTLED_WATCH_MS));
    await waitFor(() => expect(t.result.current.check).toEqual({ state: "notSeen", reason: "timedOut", sent: "Juniper" }));
    expect(t.updateAgent).not.toHaveBeenCalled();
    expect(t.createToken).not.toHaveBeenCalled();
    expect(t.onCreated).not.toHaveBeenCalled();
  });
});
