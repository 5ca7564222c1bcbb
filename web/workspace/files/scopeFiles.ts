// Shared files of a team or project. The REST API only hands out presigned
// URLs; the bytes go to and come from the object store straight from the page.
import type { ApiGroups, ApiResult } from "../../api";
import { putPresigned } from "../../api";
import { safeWebUrl } from "../../ui/markdown";
import { projectQueryKeys } from "../projects/keys";
import { teamQueryKeys } from "../teams/keys";

export type ScopeType = "team" | "project";

/** The file calls and the cache key of one team or project. */
export interface ScopeFileTarget {
  key: readonly unknown[];
  list(): Promise<ApiResult<unknown>>;
  uploadUrl(fileName: string, contentType: string): Promise<ApiResult<{ uploadUrl?: unknown }>>;
  downloadUrl(filePath: string): Promise<ApiResult<unknown>>;
  remove(filePath: string): Promise<ApiResult<unknown>>;
}

export function scopeFileTarget(api: Pick<ApiGroups, "teams" | "projects">, scopeType: ScopeType, scopeId: string): ScopeFileTarget {
  if (scopeType === "team") {
    const teams = api.teams;
    return {
      key: teamQueryKeys.files(scopeId),
      list: () => teams.listTeamFiles(scopeId),
      uploadUrl: (name, type) => teams.getTeamFileUploadUrl(scopeId, name, type),
      downloadUrl: (path) => teams.getTeamFileDownloadUrl(scopeId, path),
      remove: (path) => teams.deleteTeamFile(scopeId, path),
    };
  }
  const projects = api.projects;
  return {
    key: projectQueryKeys.files(scopeId),
    list: () => projects.listProjectFiles(scopeId),
    uploadUrl: (name, type) => projects.getProjectFileUploadUrl(scopeId, name, type),
    downloadUrl: (path) => projects.getProjectFileDownloadUrl(scopeId, path),
    remove: (path) => projects.deleteProjectFile(scopeId, path),
  };
}

/**
 * Asks for an upload URL with the browser's type of the file (empty when it
 * has none) and PUTs the bytes there. Resolves to the error text of the step
 * that failed, or null once the store holds the file.
 */
export async function uploadScopeFile(target: ScopeFileTarget, file: File): Promise<string | null> {
  try {
    const slot = await target.uploadUrl(file.name, file.type ?? "");
    if (!slot.ok) return slot.error;
    const url = slot.data?.uploadUrl;
    if (typeof url !== "string" || url === "") return "Upload failed.";
    await putPresigned(url, file, [{ "Content-Type": file.type || "application/octet-stream" }], "Upload to storage failed.");
    return null;
  } catch (thrown) {
    return thrown instanceof Error ? thrown.message : "Upload failed.";
  }
}

/**
 * The `downloadUrl` of a download answer when it is an http(s) address, else
 * null: the URL comes from the server and is handed to the browser or the
 * host's opener, where another scheme could start a program or run script.
 */
export function downloadUrlOf(data: unknown): string | null {
  const url = data && typeof data === "object" ? (data as { downloadUrl?: unknown }).downloadUrl : undefined;
  return typeof url === "string" ? safeWebUrl(url) : null;
}
