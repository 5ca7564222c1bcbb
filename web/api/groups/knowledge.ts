import type { ApiClient } from "../client";
import { filePath, join, path, type Route } from "./path";
import { optionalQuery, query } from "./query";
import { send } from "./send";

export type KnowledgeScope = "org" | "team" | "project" | (string & {});

export interface DocUploadRequest {
  fileName: string;
  contentType: string;
  message?: string;
}

export interface DocUploadTarget {
  uploadUrl: string;
  requiredHeaders?: Record<string, string>;
  filePath: string;
}

export interface KnowledgeDoc {
  filePath: string;
  fileName: string;
  size: number;
  updatedAt: string;
}

export interface KnowledgeRevision {
  revisionId: string;
  /** The object-store version id that loading and restoring take. */
  s3VersionId: string;
  author: string;
  authorKind: string;
  /** Absent when the platform sent none that reads. */
  createdAt?: string;
  byteSize: number;
  message?: string;
}

export interface KnowledgeProfile {
  about?: string;
  description?: string;
  links?: { label: string; url: string }[];
}

export interface ScopeFact {
  factId: string;
  text: string;
  sourceType?: string;
}

export interface Page {
  limit?: number;
  cursor?: string;
}

type Body = Record<string, unknown>;

export class KnowledgeApi {
  constructor(readonly client: ApiClient) {}

  /** Where a scope's knowledge lives; the organisation's needs no id. */
  prefix(scope: KnowledgeScope, id: string): Route {
    if (scope === "org") return path`/org`;
    if (scope === "team") return path`/org/teams/${id}`;
    return path`/org/projects/${id}`;
  }

  getProfile(scope: KnowledgeScope, id: string) {
    return send<KnowledgeProfile>(this.client, join(this.prefix(scope, id), path`/profile`));
  }

  updateProfile(scope: KnowledgeScope, id: string, profile: Body) {
    return send<unknown>(this.client, join(this.prefix(scope, id), path`/profile`), { method: "PUT", json: profile });
  }

  listDocs(scope: KnowledgeScope, id: string, options: Page = {}) {
    return send<{ files: KnowledgeDoc[] }>(this.client, join(this.prefix(scope, id), path`/files`), {
      query: optionalQuery({ limit: options.limit, cursor: options.cursor }),
    });
  }

  getDocUploadUrl(scope: KnowledgeScope, id: string, request: DocUploadRequest) {
    return send<DocUploadTarget>(this.client, join(this.prefix(scope, id), path`/files`), {
      method: "POST",
      json: request,
    });
  }

  getDocDownloadUrl(scope: KnowledgeScope, id: string, doc: string) {
    return send<{ downloadUrl: string }>(this.client, join(this.prefix(scope, id), path`/files/${filePath(doc)}`));
  }

  deleteDoc(scope: KnowledgeScope, id: string, doc: string) {
    return send<unknown>(this.client, join(this.prefix(scope, id), path`/files/${filePath(doc)}`), {
      method: "DELETE",
    });
  }

  listRevisions(scope: KnowledgeScope, id: string, doc: string) {
    return send<{ revisions: KnowledgeRevision[] }>(
      this.client,
      join(this.prefix(scope, id), path`/files/revisions`),
      { query: query({ filePath: doc ?? "" }) },
    );
  }

  getRevisionDownloadUrl(scope: KnowledgeScope, id: string, doc: string, versionId: string) {
    return send<{ downloadUrl: string }>(this.client, join(this.prefix(scope, id), path`/files/revisions/download`), {
      query: query({ filePath: doc ?? "", versionId: versionId ?? "" }),
    });
  }

  restoreRevision(scope: KnowledgeScope, id: string, request: { filePath: string; versionId: string }) {
    return send<unknown>(this.client, join(this.prefix(scope, id), path`/files/revisions/restore`), {
      method: "POST",
      json: request,
    });
  }

  listScopeFacts(scope: KnowledgeScope, id: string, options: Page = {}) {
    return send<{ facts: ScopeFact[] }>(this.client, join(this.prefix(scope, id), path`/facts`), {
      query: optionalQuery({ limit: options.limit, cursor: options.cursor }),
    });
  }

  createScopeFact(scope: KnowledgeScope, id: string, fact: Body) {
    return send<ScopeFact>(this.client, join(this.prefix(scope, id), path`/facts`), { method: "POST", json: fact });
  }

  updateScopeFact(scope: KnowledgeScope, id: string, factId: string, change: { text: string }) {
    return send<ScopeFact>(this.client, join(this.prefix(scope, id), path`/facts/${factId}`), {
      method: "PUT",
      json: change,
    });
  }

  deleteScopeFact(scope: KnowledgeScope, id: string, factId: string) {
    return send<unknown>(this.client, join(this.prefix(scope, id), path`/facts/${factId}`), { method: "DELETE" });
  }

  knowledgeSearch(scopeType: string, scopeId: string, searchText: string, options: { limit?: number } = {}) {
    const body: Body = { query: searchText, scopeType, scopeId };
    if (options.limit !== undefined) body.limit = options.limit;
    return send<unknown>(this.client, path`/knowledge/search`, { method: "POST", json: body });
  }
}
