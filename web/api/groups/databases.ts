import type { ApiClient } from "../client";
import { path } from "./path";
import { optionalQuery } from "./query";
import { send } from "./send";

export interface DocumentListOptions {
  filter?: string;
  sort?: string;
  limit?: number;
  cursor?: string;
}

export interface AuditLogFilter {
  actorType?: string;
  database?: string;
  collection?: string;
  operation?: string;
  fromDate?: string;
  toDate?: string;
  limit?: number;
  cursor?: string;
}

type Body = Record<string, unknown>;

export class DatabasesApi {
  readonly prefix = "/database";

  constructor(readonly client: ApiClient) {}

  getStatus() {
    return send<unknown>(this.client, path`/database/status`);
  }

  getSettings() {
    return send<unknown>(this.client, path`/database/settings`);
  }

  updateSettings(settings: Body) {
    return send<unknown>(this.client, path`/database/settings`, { method: "PATCH", json: settings });
  }

  listDatabases() {
    return send<unknown>(this.client, path`/database/databases`);
  }

  listCollections(database: string) {
    return send<unknown>(this.client, path`/database/databases/${database}/collections`);
  }

  createCollection(database: string, name: string) {
    return send<unknown>(this.client, path`/database/databases/${database}/collections`, {
      method: "POST",
      json: { name },
    });
  }

  dropCollection(database: string, collection: string) {
    return send<unknown>(this.client, path`/database/databases/${database}/${collection}`, { method: "DELETE" });
  }

  getCollectionStats(database: string, collection: string) {
    return send<unknown>(this.client, path`/database/databases/${database}/${collection}/stats`);
  }

  getCollectionSchema(database: string, collection: string) {
    return send<unknown>(this.client, path`/database/databases/${database}/${collection}/schema`);
  }

  listDocuments(database: string, collection: string, options: DocumentListOptions = {}) {
    const { filter, sort, limit, cursor } = options;
    return send<unknown>(this.client, path`/database/databases/${database}/${collection}/documents`, {
      query: optionalQuery({ filter, sort, limit, cursor }),
    });
  }

  getDocument(database: string, collection: string, documentId: string) {
    return send<unknown>(this.client, path`/database/databases/${database}/${collection}/documents/${documentId}`);
  }

  insertDocument(database: string, collection: string, document: Body) {
    return send<unknown>(this.client, path`/database/databases/${database}/${collection}/documents`, {
      method: "POST",
      json: { document },
    });
  }

  updateDocument(database: string, collection: string, documentId: string, update: Body) {
    return send<unknown>(this.client, path`/database/databases/${database}/${collection}/documents/${documentId}`, {
      method: "PUT",
      json: { update },
    });
  }

  deleteDocument(database: string, collection: string, documentId: string) {
    return send<unknown>(this.client, path`/database/databases/${database}/${collection}/documents/${documentId}`, {
      method: "DELETE",
    });
  }

  executeAggregate(database: string, collection: string, pipeline: Body[]) {
    return send<unknown>(this.client, path`/database/databases/${database}/${collection}/aggregate`, {
      method: "POST",
      json: { pipeline },
    });
  }

  getAuditLog(filter: AuditLogFilter = {}) {
    const { actorType, database, collection, operation, fromDate, toDate, limit, cursor } = filter;
    return send<unknown>(this.client, path`/database/audit-log`, {
      query: optionalQuery({ actorType, database, collection, operation, fromDate, toDate, limit, cursor }),
    });
  }
}
