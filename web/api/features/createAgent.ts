import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useRef, useState } from "react";
import type { ApiGroups } from "../ApiGroups";
import type { HostingType } from "../types";
import { agentRosterKeys } from "./agentHooks";
import { useActiveOrgId, useFeaturesApi } from "./FeaturesContext";
import { invalidateKeys } from "./invalidate";
import { mayStillLand, watchUnsettledWrite } from "./unsettledWrites";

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

/** An agent that exists, with the follow-up steps that still have to succeed. */
interface Progress {
  agentId: string;
  settingsSaved: boolean;
  generatedKey: string | null;
  keyDone: boolean;
}

class CreationFailed extends Error {}

async function createRecord(api: ApiGroups, input: CreateAgentInput, name: string, managed: boolean): Promise<Progress> {
  const request: Record<string, unknown> = { name, hostingType: input.hostingType };
  if (managed && input.instanceType) request.instanceSpec = { type: input.instanceType };
  if (input.defaultModel) request.defaultModel = input.defaultModel;
  if (input.runtime) request.runtime = input.runtime;
  const created = await api.agents.createAgent(request);
  if (!created.ok) throw new CreationFailed(created.error || CREATE_FAILED);
  // Only managed agents run on the platform's servers; a self-hosted one connects with a key.
  return { agentId: created.data.agentId, settingsSaved: false, generatedKey: null, keyDone: managed };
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
 */
export function useCreateAgent() {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  const queryClient = useQueryClient();
  const [creating, setCreating] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [createdAgentId, setCreatedAgentId] = useState<string | null>(null);
  const [generatedKey, setGeneratedKey] = useState<string | null>(null);
  const [unfinished, setUnfinished] = useState<string | null>(null);
  const running = useRef<Promise<CreateAgentResult | undefined> | null>(null);
  const partial = useRef<Progress | null>(null);

  const run = useCallback(
    async (input: CreateAgentInput): Promise<CreateAgentResult | undefined> => {
      const managed = input.hostingType === "managed";
      const name = input.name.trim();
      setCreating(true);
      setError(null);
      try {
        const progress = partial.current ?? (await createRecord(api, input, name, managed));
        partial.current = progress;
        setCreatedAgentId(progress.agentId);
        await finishSetup(api, input, name, managed, progress);
        const left = unfinishedText(progress);
        if (!left) partial.current = null;
        setGeneratedKey(progress.generatedKey);
        setUnfinished(left);
        invalidateKeys(queryClient, agentRosterKeys(org));
        return { agentId: progress.agentId, generatedKey: progress.generatedKey, unfinished: left };
      } catch (caught) {
        // A creation the app gave up on may still be made by the platform.
        if (caught instanceof CreationFailed && mayStillLand(caught.message)) watchUnsettledWrite(queryClient, agentRosterKeys(org));
        setError(caught instanceof CreationFailed ? caught.message : CREATE_CRASHED);
        return undefined;
      } finally {
        setCreating(false);
      }
    },
    [api, org, queryClient],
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

  return { create, creating, error, createdAgentId, generatedKey, unfinished, reset };
}
