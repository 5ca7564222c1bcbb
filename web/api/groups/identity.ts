import type { ApiClient } from "../client";
import { path } from "./path";
import { optionalQuery } from "./query";
import { send } from "./send";

export interface ContactFilter {
  status?: string;
  q?: string;
  limit?: number;
}

type Body = Record<string, unknown>;

export class IdentityApi {
  readonly prefix = "/identity";

  constructor(readonly client: ApiClient) {}

  listContacts(filter: ContactFilter = {}) {
    return send<unknown>(this.client, path`/identity/contacts`, {
      query: optionalQuery({ status: filter.status, q: filter.q, limit: filter.limit }),
    });
  }

  getContact(contactId: string) {
    return send<unknown>(this.client, path`/identity/contacts/${contactId}`);
  }

  updateContact(contactId: string, patch: Body) {
    return send<unknown>(this.client, path`/identity/contacts/${contactId}`, { method: "PATCH", json: patch });
  }

  addContact(owner: string, input: Body) {
    return send<unknown>(this.client, path`/identity/${owner}/contacts`, { method: "POST", json: input });
  }

  removeContact(owner: string, kind: string, value: string) {
    return send<unknown>(this.client, path`/identity/${owner}/contacts/${kind}/${value}`, { method: "DELETE" });
  }

  requestContactVerification(owner: string, kind: string, value: string) {
    return send<unknown>(this.client, path`/identity/${owner}/contacts/${kind}/${value}/verify`, { method: "POST" });
  }

  confirmContactVerification(owner: string, kind: string, value: string, confirmation: Body) {
    return send<unknown>(this.client, path`/identity/${owner}/contacts/${kind}/${value}/confirm`, {
      method: "POST",
      json: confirmation,
    });
  }

  addNote(contactId: string, content: string, category: string) {
    return send<unknown>(this.client, path`/identity/contacts/${contactId}/notes`, {
      method: "POST",
      json: { content, category },
    });
  }

  addTag(contactId: string, tag: string) {
    return send<unknown>(this.client, path`/identity/contacts/${contactId}/tags`, { method: "POST", json: { tag } });
  }

  removeTag(contactId: string, tag: string) {
    return send<unknown>(this.client, path`/identity/contacts/${contactId}/tags/${tag}`, { method: "DELETE" });
  }

  getChangelog(contactId: string, limit = 50) {
    return send<unknown>(this.client, path`/identity/contacts/${contactId}/changelog`, { query: `?limit=${limit}` });
  }

  rollback(contactId: string, targetVersion: number) {
    return send<unknown>(this.client, path`/identity/contacts/${contactId}/rollback`, {
      method: "POST",
      json: { targetVersion },
    });
  }

  mergeContacts(survivorId: string, mergedId: string) {
    return send<unknown>(this.client, path`/identity/contacts/merge`, { method: "POST", json: { survivorId, mergedId } });
  }

  listOrgs() {
    return send<unknown>(this.client, path`/identity/orgs`);
  }
}
