import type { ApiClient } from "../client";
import { filePath, path } from "./path";
import { optionalQuery, query } from "./query";
import { send } from "./send";

export interface RoleFilter {
  scope?: string;
  scopeId?: string | null;
}

export interface RoleAssignmentKey {
  roleId: string;
  subjectType: string;
  subjectId: string;
  scopeType: string;
  scopeId: string;
}

export interface Role {
  id: string;
  name: string;
  description?: string;
  isBuiltIn?: boolean;
  permissions?: string[];
}

export interface RoleAssignment extends RoleAssignmentKey {
  assignedAt?: string;
}

type Body = Record<string, unknown>;

const ASSIGNMENT_KEYS = ["roleId", "subjectType", "subjectId", "scopeType", "scopeId"] as const;

export class OrgApi {
  readonly prefix = "/org";

  constructor(readonly client: ApiClient) {}

  listOrgFiles() {
    return send<unknown>(this.client, path`/org/files`);
  }

  getOrgFileUploadUrl(fileName: string, contentType: string) {
    return send<unknown>(this.client, path`/org/files`, { method: "POST", json: { fileName, contentType } });
  }

  getOrgFileDownloadUrl(file: string) {
    return send<unknown>(this.client, path`/org/files/${filePath(file)}`);
  }

  deleteOrgFile(file: string) {
    return send<unknown>(this.client, path`/org/files/${filePath(file)}`, { method: "DELETE" });
  }

  listRoles(filter: RoleFilter = {}) {
    return send<{ roles: Role[] }>(this.client, path`/org/roles`, {
      query: optionalQuery({ scope: filter.scope, scopeId: filter.scopeId }),
    });
  }

  getRole(roleId: string) {
    return send<Role>(this.client, path`/org/roles/${roleId}`);
  }

  createRole(input: Body) {
    return send<unknown>(this.client, path`/org/roles`, { method: "POST", json: input });
  }

  updateRole(roleId: string, patch: Body) {
    return send<unknown>(this.client, path`/org/roles/${roleId}`, { method: "PATCH", json: patch });
  }

  deleteRole(roleId: string) {
    return send<unknown>(this.client, path`/org/roles/${roleId}`, { method: "DELETE" });
  }

  listRoleAssignments(roleId: string) {
    return send<unknown>(this.client, path`/org/roles/${roleId}/assignments`);
  }

  listAssignmentsAtScope(scopeType: string, scopeId?: string) {
    return send<{ assignments: RoleAssignment[] }>(this.client, path`/org/roles/assignments`, {
      query: query({ scopeType, scopeId }, { bare: true }),
    });
  }

  createRoleAssignment(assignment: Body) {
    return send<unknown>(this.client, path`/org/roles/assignments`, { method: "POST", json: assignment });
  }

  deleteRoleAssignment(assignment: RoleAssignmentKey) {
    // The server matches on all five keys, so every one is sent, empty ones included.
    const keys = Object.fromEntries(ASSIGNMENT_KEYS.map((key) => [key, assignment[key] ?? ""]));
    return send<unknown>(this.client, path`/org/roles/assignments`, { method: "DELETE", query: query(keys) });
  }

  resolveSubjectPermissions(subjectId: string) {
    return send<unknown>(this.client, path`/org/access/${subjectId}/permissions`);
  }

  listPermissions() {
    return send<unknown>(this.client, path`/org/permissions`);
  }
}
