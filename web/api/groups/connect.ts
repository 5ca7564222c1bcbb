import type { ApiClient } from "../client";
import type { Connection } from "../types";
import { path } from "./path";
import { query } from "./query";
import { send } from "./send";

export interface ConnectionFilter {
  scope?: string;
  includeInherited?: boolean;
  provider?: string;
}

export interface ChannelFilter {
  scope?: string;
  includeInherited?: boolean;
  type?: string;
  connectionProvider?: string;
  includeDeactivating?: boolean;
}

export interface CustomConnectionPointer {
  scope: string;
  manifestRepo: string;
  manifestPath: string;
  manifestRef: string;
}

type Body = Record<string, unknown>;

/** `scope` and `includeInherited` are sent whenever given, even empty or false: both narrow the list. */
function scopeParams(filter: { scope?: string; includeInherited?: boolean }) {
  return {
    scope: filter.scope,
    includeInherited: filter.includeInherited == null ? undefined : String(filter.includeInherited),
  };
}

export function connectionQuery(filter: ConnectionFilter = {}): string {
  return query({ ...scopeParams(filter), provider: filter.provider || undefined });
}

export function channelQuery(filter: ChannelFilter = {}): string {
  return query({
    ...scopeParams(filter),
    type: filter.type || undefined,
    connectionProvider: filter.connectionProvider || undefined,
    includeDeactivating: filter.includeDeactivating === true ? "true" : undefined,
  });
}

export class ConnectApi {
  constructor(readonly client: ApiClient) {}

  listConnections(filter?: ConnectionFilter) {
    return send<{ connections: Connection[] }>(this.client, path`/connect/connections`, {
      query: connectionQuery(filter),
    });
  }

  getConnection(connectionId: string) {
    return send<Connection>(this.client, path`/connect/connections/${connectionId}`);
  }

  patchConnection(connectionId: string, input: Body) {
    return send<{ connection: Connection }>(this.client, path`/connect/connections/${connectionId}`, {
      method: "PATCH",
      json: input,
    });
  }

  deleteConnection(connectionId: string) {
    return send<unknown>(this.client, path`/connect/connections/${connectionId}`, { method: "DELETE" });
  }

  listChannels(filter?: ChannelFilter) {
    return send<unknown>(this.client, path`/connect/channels`, { query: channelQuery(filter) });
  }

  createChannel(input: Body) {
    return send<unknown>(this.client, path`/connect/channels`, { method: "POST", json: input });
  }

  deleteChannel(channelId: string) {
    return send<unknown>(this.client, path`/connect/channels/${channelId}`, { method: "DELETE" });
  }

  previewCustomConnection(input: CustomConnectionPointer) {
    return send<unknown>(this.client, path`/connect/connections/custom/preview`, { method: "POST", json: input });
  }

  createCustomConnection(input: Body) {
    return send<unknown>(this.client, path`/connect/connections/custom`, { method: "POST", json: input });
  }

  refreshCustomConnection(connectionId: string) {
    return send<unknown>(this.client, path`/connect/connections/${connectionId}/refresh-manifest`, { method: "POST" });
  }

  editCustomConnectionCredentials(connectionId: string, input: Body) {
    return send<unknown>(this.client, path`/connect/connections/${connectionId}/credentials`, {
      method: "PUT",
      json: input,
    });
  }

  purchaseMobileConnection(input: Body) {
    return send<unknown>(this.client, path`/connect/connections/mobile/purchase`, { method: "POST", json: input });
  }
}
