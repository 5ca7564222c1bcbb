import type { ApiClient } from "../client";
import type { Agent } from "../types";
import { path } from "./path";
import { send } from "./send";

export interface AvatarPresignRequest {
  mimeType: string;
  size: number;
}

export interface AvatarPresign {
  uploadUrl: string;
  s3Key: string;
}

export interface ModelPolicy {
  approvedModels?: string[] | null;
  [key: string]: unknown;
}

export class AgentsApi {
  constructor(readonly client: ApiClient) {}

  getAgents(options: { includeDeleted?: boolean } = {}) {
    const query = options.includeDeleted ? "?includeDeleted=true" : "";
    return send<{ agents: Agent[] }>(this.client, path`/agents/list`, { query });
  }

  getAgent(agentId: string) {
    return send<Agent>(this.client, path`/agents/${agentId}`);
  }

  listVoices() {
    return send<unknown>(this.client, path`/agents/voices`);
  }

  createAgent(input: Record<string, unknown>) {
    return send<{ agentId: string }>(this.client, path`/agents/create`, { method: "POST", json: input });
  }

  updateAgent(agentId: string, patch: Partial<Agent> & Record<string, unknown>) {
    return send<Agent>(this.client, path`/agents/${agentId}`, { method: "PATCH", json: patch });
  }

  presignAgentAvatar(agentId: string, request: AvatarPresignRequest) {
    return send<AvatarPresign>(this.client, path`/agents/${agentId}/avatar/presign`, { method: "POST", json: request });
  }

  finalizeAgentAvatar(agentId: string, objectKey: string) {
    return send<Agent>(this.client, path`/agents/${agentId}/avatar`, { method: "POST", json: { s3Key: objectKey } });
  }

  generateAgentAvatar(agentId: string, prompt: string) {
    return send<Agent>(this.client, path`/agents/${agentId}/avatar/generate`, { method: "POST", json: { prompt } });
  }

  startAgent(agentId: string) {
    return send<Agent>(this.client, path`/agents/${agentId}/start`, { method: "POST" });
  }

  stopAgent(agentId: string) {
    return send<Agent>(this.client, path`/agents/${agentId}/stop`, { method: "POST" });
  }

  rebootAgent(agentId: string) {
    return send<Agent>(this.client, path`/agents/${agentId}/reboot`, { method: "POST" });
  }

  recreateAgent(agentId: string) {
    return send<Agent>(this.client, path`/agents/${agentId}/recreate`, { method: "POST" });
  }

  restartZelm(agentId: string) {
    return send<unknown>(this.client, path`/agents/${agentId}/restart-zelm`, { method: "POST" });
  }

  restartGateway(agentId: string) {
    return send<unknown>(this.client, path`/agents/${agentId}/restart-gateway`, { method: "POST" });
  }

  restartRuntime(agentId: string) {
    return send<unknown>(this.client, path`/agents/${agentId}/restart-runtime`, { method: "POST" });
  }

  restartAgent(agentId: string) {
    return send<unknown>(this.client, path`/agents/${agentId}/restart`, { method: "POST" });
  }

  deleteAgent(agentId: string) {
    return send<unknown>(this.client, path`/agents/${agentId}`, { method: "DELETE" });
  }

  upgradeAgent(agentId: string, version?: string) {
    return send<unknown>(this.client, path`/agents/${agentId}/upgrade`, { method: "POST", json: version ? { version } : {} });
  }

  getTargetCliVersion() {
    return send<unknown>(this.client, path`/agents/cli-version`);
  }

  getTargetRuntimeVersion() {
    return send<unknown>(this.client, path`/agents/runtime-version`);
  }

  upgradeAgentRuntime(agentId: string, version?: string) {
    return send<unknown>(this.client, path`/agents/${agentId}/upgrade-runtime`, {
      method: "POST",
      json: version ? { version } : {},
    });
  }

  getAgentOnline(agentId: string) {
    return send<unknown>(this.client, path`/agents/${agentId}/online`);
  }

  getOnlineAgents() {
    return send<{ agents: string[] }>(this.client, path`/agents/online`);
  }

  getModelPolicy() {
    return send<ModelPolicy>(this.client, path`/agents/model-policy`);
  }

  setModelPolicy(policy: ModelPolicy) {
    return send<ModelPolicy>(this.client, path`/agents/model-policy`, { method: "PUT", json: policy });
  }

  clearModelPolicy() {
    return send<unknown>(this.client, path`/agents/model-policy`, { method: "DELETE" });
  }

  getAffectedAgents() {
    return send<unknown>(this.client, path`/agents/model-policy/affected`);
  }
}
