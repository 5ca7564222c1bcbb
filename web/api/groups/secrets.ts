import type { ApiClient } from "../client";
import { path } from "./path";
import { optionalQuery } from "./query";
import { send } from "./send";

export interface SecretScope {
  scope: string;
  scopeId: string;
}

export interface SecretRef extends SecretScope {
  secretId: string;
}

export interface SecretFilter {
  category?: string;
  tag?: string;
  fieldKey?: string;
}

export interface SecretField {
  key: string;
  sensitivity: "plaintext" | "encrypted";
  format?: string;
  /** Present for plaintext fields only. */
  value?: string;
}

export interface SecretSummary {
  secretId: string;
  secretName: string;
  category: string;
  description?: string;
  fieldKeys: string[];
  tags: string[];
}

export interface Secret extends Omit<SecretSummary, "fieldKeys"> {
  fields: SecretField[];
}

export interface SecretHistoryEntry {
  changelogVersion: number | string;
  timestamp: string;
  action: string;
  fieldKey?: string;
  changedBy: { kind: string; id: string };
  reason?: string;
}

type Extra = Record<string, unknown>;

/** The record minus its scope, which travels in the path. */
function withoutScope<T extends Partial<SecretScope>>(record: T) {
  const { scope: _scope, scopeId: _scopeId, ...body } = record;
  return body;
}

/** The record minus the members that travel in the path. */
function bodyOf<T extends Partial<SecretRef>>(record: T) {
  const { secretId: _secretId, ...body } = withoutScope(record);
  return body;
}

export class SecretsApi {
  readonly prefix = "/secrets";

  constructor(readonly client: ApiClient) {}

  listScopes() {
    return send<unknown>(this.client, path`/secrets/scopes`);
  }

  listSecrets({ scope, scopeId, filter = {} }: SecretScope & { filter?: SecretFilter }) {
    return send<{ secrets: SecretSummary[] }>(this.client, path`/secrets/${scope}/${scopeId}`, {
      query: optionalQuery({ category: filter.category, tag: filter.tag, fieldKey: filter.fieldKey }),
    });
  }

  getSecret({ scope, scopeId, secretId }: SecretRef) {
    return send<Secret>(this.client, path`/secrets/${scope}/${scopeId}/${secretId}`);
  }

  createSecret(record: SecretScope & Extra) {
    return send<SecretSummary>(this.client, path`/secrets/${record.scope}/${record.scopeId}`, {
      method: "POST",
      json: withoutScope(record),
    });
  }

  updateSecretMetadata(record: SecretRef & Extra) {
    const { scope, scopeId, secretId } = record;
    return send<SecretSummary>(this.client, path`/secrets/${scope}/${scopeId}/${secretId}`, {
      method: "PATCH",
      json: bodyOf(record),
    });
  }

  setField(record: SecretRef & Extra) {
    const { scope, scopeId, secretId } = record;
    return send<Secret>(this.client, path`/secrets/${scope}/${scopeId}/${secretId}/fields`, {
      method: "POST",
      json: bodyOf(record),
    });
  }

  removeField({ scope, scopeId, secretId, fieldKey }: SecretRef & { fieldKey: string }) {
    return send<unknown>(this.client, path`/secrets/${scope}/${scopeId}/${secretId}/fields/${fieldKey}`, {
      method: "DELETE",
    });
  }

  deleteSecret({ scope, scopeId, secretId }: SecretRef) {
    return send<unknown>(this.client, path`/secrets/${scope}/${scopeId}/${secretId}`, { method: "DELETE" });
  }

  getHistory({ scope, scopeId, secretId, limit, cursor }: SecretRef & { limit?: number; cursor?: string }) {
    return send<{ entries: SecretHistoryEntry[] }>(this.client, path`/secrets/${scope}/${scopeId}/${secretId}/history`, {
      query: optionalQuery({ limit, cursor }),
    });
  }
}
