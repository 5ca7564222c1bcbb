import type { ApiClient } from "../client";
import type { IntegrationInstall } from "../types";
import { path } from "./path";
import { component, flag, optionalQuery, query } from "./query";
import { send } from "./send";

export interface InstallIntegrationInput {
  integrationId: string;
  version?: string;
  config?: Record<string, unknown>;
}

export interface RegistryEntry {
  id: string;
  name: string;
  latest?: string;
  description?: string;
  [key: string]: unknown;
}

type Body = Record<string, unknown>;

/** Scoped installs always name their scope in full, even where the id alone would do. */
function scopeQuery(scope: string, scopeId: string): string {
  return query({ scope: scope ?? "", scopeId: scopeId ?? "" });
}

export class IntegrationsApi {
  constructor(readonly client: ApiClient) {}

  listScopedInstalls(scope: string, scopeId: string) {
    return send<unknown>(this.client, path`/integrations/scoped`, { query: scopeQuery(scope, scopeId) });
  }

  installScoped(input: Body) {
    return send<unknown>(this.client, path`/integrations/scoped`, { method: "POST", json: input });
  }

  getScopedInstall(installId: string, scope: string, scopeId: string) {
    return send<unknown>(this.client, path`/integrations/scoped/${installId}`, { query: scopeQuery(scope, scopeId) });
  }

  updateScopedInstall(installId: string, patch: Body) {
    return send<unknown>(this.client, path`/integrations/scoped/${installId}`, { method: "PATCH", json: patch });
  }

  removeScopedInstall(installId: string, scope: string, scopeId: string) {
    return send<unknown>(this.client, path`/integrations/scoped/${installId}`, {
      method: "DELETE",
      query: scopeQuery(scope, scopeId),
    });
  }

  reinstallScoped(installId: string, scope: string, scopeId: string) {
    return send<unknown>(this.client, path`/integrations/scoped/${installId}/reinstall`, {
      method: "POST",
      json: { scope, scopeId },
    });
  }

  listIntegrations(agentId: string, options: { includeInherited?: boolean; effective?: boolean } = {}) {
    return send<{ integrations: IntegrationInstall[] }>(this.client, path`/integrations/agents/${agentId}`, {
      query: optionalQuery({ includeInherited: flag(options.includeInherited), effective: flag(options.effective) }),
    });
  }

  installIntegration(agentId: string, input: InstallIntegrationInput) {
    return send<IntegrationInstall>(this.client, path`/integrations/agents/${agentId}`, { method: "POST", json: input });
  }

  getIntegrationConfig(agentId: string, integrationId: string) {
    return send<unknown>(this.client, path`/integrations/agents/${agentId}/${integrationId}/config`);
  }

  updateIntegration(agentId: string, integrationId: string, patch: { config?: Record<string, unknown> }) {
    return send<IntegrationInstall>(this.client, path`/integrations/agents/${agentId}/${integrationId}`, {
      method: "PATCH",
      json: patch,
    });
  }

  removeIntegration(agentId: string, integrationId: string) {
    return send<unknown>(this.client, path`/integrations/agents/${agentId}/${integrationId}`, { method: "DELETE" });
  }

  reinstallIntegration(agentId: string, integrationId: string) {
    return send<unknown>(this.client, path`/integrations/agents/${agentId}/${integrationId}/reinstall`, {
      method: "POST",
    });
  }

  getRegistry() {
    return send<{ integrations: RegistryEntry[] }>(this.client, path`/integrations/registry`);
  }

  triggerSync(agentId: string) {
    return send<unknown>(this.client, path`/integrations/sync/trigger`, { method: "POST", json: { agentId } });
  }

  getDiscordGuildChannels(guildId: string) {
    return send<unknown>(this.client, path`/discord/guilds/${guildId}/channels`);
  }

  listMobileNumbers() {
    return send<unknown>(this.client, path`/mobile/numbers`);
  }

  searchMobileNumbers(country?: string, text?: string) {
    return send<unknown>(this.client, path`/mobile/numbers/search`, {
      query: query({ country: country || undefined, query: text || undefined }, { bare: true }),
    });
  }

  assignMobileNumber(agentId: string, phoneNumber: string, countryCode: string) {
    return send<unknown>(this.client, path`/mobile/numbers/assign`, {
      method: "POST",
      json: { agentId, phoneNumber, countryCode },
    });
  }

  releaseMobileNumber(agentId: string) {
    return send<unknown>(this.client, path`/mobile/numbers/release`, { method: "POST", json: { agentId } });
  }

  getMobileNumber(agentId: string) {
    return send<unknown>(this.client, path`/mobile/numbers`, { query: `?agentId=${component(agentId ?? "")}` });
  }

  disconnectGoogle(agentId: string, email?: string) {
    return send<unknown>(this.client, path`/google/agents/${agentId}/account`, {
      method: "DELETE",
      query: email ? `?email=${component(email)}` : "",
    });
  }

  getAtlassianSites(agentId: string) {
    return send<unknown>(this.client, path`/atlassian/agents/${agentId}/sites`);
  }

  selectAtlassianSite(agentId: string, cloudId: string) {
    return send<unknown>(this.client, path`/atlassian/agents/${agentId}/sites`, { method: "PUT", json: { cloudId } });
  }

  listSlackChannels(agentId: string) {
    return send<unknown>(this.client, path`/slack/agents/${agentId}/channels`);
  }

  sendSlackMessage(agentId: string, channel: string, text: string) {
    return send<unknown>(this.client, path`/slack/agents/${agentId}/send`, { method: "POST", json: { channel, text } });
  }
}
