import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useRef, useState } from "react";
import { z } from "zod";
import type { ApiGroups } from "../ApiGroups";
import { defineAnswer, readAnswer } from "../query/answers";
import type { Agent, HostingType } from "../types";
import { agentRosterKeys, useAgents } from "./agentHooks";
import { agentsKeys } from "./keys";
import { useCreateCheck, type RecordIdentity } from "./createCheck";
import { useActiveOrgId, useFeaturesApi } from "./FeaturesContext";
import { invalidateKeys } from "./invalidate";
import { mayStillLand } from "./unsettledWrites";

export interface CreateAgentInput {
  name: string;
  hostingType: HostingType;
  instanceType?: string;
  defaultModel?: string;
  runtime?: string;
  templateKey?: string;
  /** Managed agents only: leave setup open for a later step of the wizard. */
  deferManagedSetup?: boolean;
}

export interface CreateAgentResult {
  agentId: string;
  /** The self-hosted agent's API key, shown once; null when none was made. */
  generatedKey: string | null;
  /** What did not finish although the agent exists; null when everything did. */
  unfinished: string | null;
}

export const CREATE_FAILED = "Failed to create agent. Please try again.";
export const CREATE_CRASHED = "Something went wrong. Please try again.";
export const SETUP_UNFINISHED = "The agent's settings could not be saved.";
export const KEY_UNFINISHED = "The agent's API key could not be created.";
export const NO_NEW_AGENT = "The platform's answer did not name a new agent.";

/** The create's answer names the agent it made; an answer naming none, or one listed before, is not read as a creation. */
const createdAgent = defineAnswer("agents.created", z.object({ agentId: z.string().min(1) }), NO_NEW_AGENT);

const AGENT_IDENTITY: RecordIdentity<Agent> = { id: (agent) => agent.agentId, name: (agent) => agent.name };

/** An agent that exists, with the follow-up steps that still have to succeed. */
interface Progress {
  agentId: string;
  settingsSaved: boolean;
  generatedKey: string | null;
  keyDone: boolean;
}

class CreationFailed extends Error {}

/** A new agent that exists and is still to be set up. */
function madeAgent(agentId: string, managed: boolean): Progress {
  // Only managed agents run on the platform's servers; a self-hosted one connects with a key.
  return { agentId, settingsSaved: false, generatedKey: null, keyDone: managed };
}

/**
 * Creates the agent. `before` are the ids of the agents there were: an
 * answer naming one of them, or none, is a failed creation, so no other
 * agent's settings are written nor a key made for it.
 */
async function createRecord(api: ApiGroups, input: CreateAgentInput, name: string, managed: boolean, before: ReadonlySet<string>): Promise<Progress> {
  const request: Record<string, unknown> = { name, hostingType: input.hostingType };
  if (managed && input.instanceType) request.instanceSpec = { type: input.instanceType };
  if (input.defaultModel) request.defaultModel = input.defaultModel;
  if (input.runtime) request.runtime = input.runtime;
  const created = readAnswer(createdAgent, await api.agents.createAgent(request));
  if (!created.ok) throw new CreationFailed(created.error || CREATE_FAILED);
  if (before.has(created.data.agentId)) throw new CreationFailed(NO_NEW_AGENT);
  return madeAgent(created.data.agentId, managed);
}

/** Runs a step that must not undo the creation: a thrown error counts as the step failing. */
async function succeeded(step: () => Promise<{ ok: boolean }>): Promise<boolean> {
  try {
    return (await step()).ok;
  } catch {
    return false;
  }
}

async function finishSetup(api: ApiGroups, input: CreateAgentInput, name: string, managed: boolean, progress: Progress) {
  if (!progress.settingsSaved) {
    const patch: Record<string, unknown> = { llmConfigured: Boolean(input.defaultModel) };
    if (input.templateKey) patch.templateKey = input.templateKey;
    if (!(managed && input.deferManagedSetup === true)) patch.setupComplete = true;
    progress.settingsSaved = await succeeded(() => api.agents.updateAgent(progress.agentId, patch));
  }
  if (!progress.keyDone) {
    await succeeded(async () => {
      const key = await api.auth.createToken({
        label: name,
        type: "agent",
        agentId: progress.agentId,
        scopes: ["gateway:connect"],
      });
      if (key.ok) {
        progress.generatedKey = key.data.token;
        progress.keyDone = true;
      }
      return key;
    });
  }
}

function unfinishedText(progress: Progress): string | null {
  const texts = [progress.settingsSaved ? null : SETUP_UNFINISHED, progress.keyDone ? null : KEY_UNFINISHED];
  return texts.filter(Boolean).join(" ") || null;
}

/**
 * Creates an agent, saves its wizard settings and, for a self-hosted agent,
 * makes its API key. Once the agent exists a later failure no longer counts
 * as a failed creation: the result carries the id and `unfinished` says
 * what is missing, and the next `create` finishes those steps on the same
 * agent instead of creating another. A `create` while one runs starts
 * nothing and returns the running one's promise.
 *
 * A creation that timed out may still be made: `check` says so, in every
 * wizard of the user and organisation, and stays "checking" (no new
 * creation belongs there) until the agents list shows an agent of the name
 * that was not listed before, or the list's re-reads have ended without it.
 * Such an agent may be another's, made meanwhile: it is offered, and
 * nothing is written to it nor a key made for it. `clearCheck` forgets the
 * creation once the user has taken the agent offered.
 */
export function useCreateAgent(options: { onCreated?: (created: CreateAgentResult) => void } = {}) {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  const queryClient = useQueryClient();
  const agents = useAgents();
  const landing = useCreateCheck(agents, agentRosterKeys(org), AGENT_IDENTITY, agentsKeys.list(org));
  const [creating, setCreating] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [createdAgentId, setCreatedAgentId] = useState<string | null>(null);
  const [generatedKey, setGeneratedKey] = useState<string | null>(null);
  const [unfinished, setUnfinished] = useState<string | null>(null);
  const running = useRef<Promise<CreateAgentResult | undefined> | null>(null);
  const partial = useRef<Progress | null>(null);
  const onCreated = useRef(options.onCreated);
  useEffect(() => {
    onCreated.current = options.onCreated;
  });
  const { listed, watch, clear } = landing;

  const run = useCallback(
    async (input: CreateAgentInput): Promise<CreateAgentResult | undefined> => {
      const managed = input.hostingType === "managed";
      const name = input.name.trim();
      setCreating(true);
      setError(null);
      clear();
      try {
        let progress = partial.current;
        if (!progress) {
          const before = await listed();
          if (!before.ok) {
            setError(before.error);
            return undefined;
          }
          try {
            progress = await createRecord(api, input, name, managed, before.data);
          } catch (caught) {
            if (caught instanceof CreationFailed && mayStillLand(caught.message)) watch(name, before.data);
            // An answer that names no new agent may still come with one made: the lists show it.
            if (caught instanceof CreationFailed && caught.message === NO_NEW_AGENT) invalidateKeys(queryClient, agentRosterKeys(org));
            throw caught;
          }
        }
        partial.current = progress;
        setCreatedAgentId(progress.agentId);
        await finishSetup(api, input, name, managed, progress);
        const left = unfinishedText(progress);
        if (!left) partial.current = null;
        setGeneratedKey(progress.generatedKey);
        setUnfinished(left);
        invalidateKeys(queryClient, agentRosterKeys(org));
        const result = { agentId: progress.agentId, generatedKey: progress.generatedKey, unfinished: left };
        onCreated.current?.(result);
        return result;
      } catch (caught) {
        setError(caught instanceof CreationFailed ? caught.message : CREATE_CRASHED);
        return undefined;
      } finally {
        setCreating(false);
      }
    },
    [api, org, queryClient, listed, watch, clear],
  );

  const create = useCallback(
    (input: CreateAgentInput): Promise<CreateAgentResult | undefined> => {
      if (running.current) return running.current;
      const attempt = run(input).finally(() => {
        running.current = null;
      });
      running.current = attempt;
      return attempt;
    },
    [run],
  );

  const reset = useCallback(() => {
    partial.current = null;
    setError(null);
    setCreatedAgentId(null);
    setGeneratedKey(null);
    setUnfinished(null);
  }, []);

  return {
    create,
    creating,
    error,
    createdAgentId,
    generatedKey,
    unfinished,
    check: landing.check,
    retryCheck: landing.retry,
    clearCheck: clear,
    reset,
  };
}
