import type { ApiClient } from "../client";
import { filePath, path } from "./path";
import { optionalQuery } from "./query";
import { send } from "./send";

export interface SyncFile {
  filePath: string;
  size: number;
  modified: string;
  contentHash?: string;
  storageClass?: string;
}

/** One file as the viewer gets it: inline text, or a download URL when it is too large. */
export interface SyncFileContent extends Partial<SyncFile> {
  content?: string;
  presignedUrl?: string;
}

export interface SyncFileVersion {
  versionId: string;
  lastModified: string;
  size: number;
  isLatest: boolean;
}

export interface FileListOptions {
  prefix?: string;
  storageClass?: string;
}

type Body = Record<string, unknown>;

/** An agent's synchronised files. File and folder paths keep their slashes; each piece is encoded. */
export class SyncApi {
  readonly prefix = "/sync";

  constructor(readonly client: ApiClient) {}

  listAgents() {
    return send<unknown>(this.client, path`/sync/agents`);
  }

  listFiles(agentId: string, options: FileListOptions = {}) {
    return send<{ files: SyncFile[] }>(this.client, path`/sync/agents/${agentId}/files`, {
      query: optionalQuery({ prefix: options.prefix, storageClass: options.storageClass }),
    });
  }

  getFile(agentId: string, file: string) {
    return send<SyncFileContent>(this.client, path`/sync/agents/${agentId}/files/${filePath(file)}`);
  }

  getFileVersions(agentId: string, file: string) {
    return send<{ versions: SyncFileVersion[] }>(
      this.client,
      path`/sync/agents/${agentId}/files/${filePath(file)}/versions`,
    );
  }

  /** The body is the file's own text, not a JSON string. */
  updateFile(agentId: string, file: string, content: string) {
    return send<unknown>(this.client, path`/sync/agents/${agentId}/files/${filePath(file)}`, {
      method: "PUT",
      text: content,
    });
  }

  deleteFile(agentId: string, file: string) {
    return send<unknown>(this.client, path`/sync/agents/${agentId}/files/${filePath(file)}`, { method: "DELETE" });
  }

  createFolder(agentId: string, folder: string) {
    return send<unknown>(this.client, path`/sync/agents/${agentId}/folders`, { method: "POST", json: { path: folder } });
  }

  deleteFolder(agentId: string, folder: string) {
    return send<unknown>(this.client, path`/sync/agents/${agentId}/folders/${filePath(folder)}`, { method: "DELETE" });
  }

  move(agentId: string, from: string, to: string) {
    return send<unknown>(this.client, path`/sync/agents/${agentId}/move`, { method: "POST", json: { from, to } });
  }

  getFolderDownload(agentId: string, folder: string) {
    return send<unknown>(this.client, path`/sync/agents/${agentId}/folder-download/${filePath(folder)}`);
  }

  presign(agentId: string, files: Body[]) {
    return send<unknown>(this.client, path`/sync/agents/${agentId}/presign`, { method: "POST", json: { files } });
  }

  getStats(agentId: string) {
    return send<unknown>(this.client, path`/sync/agents/${agentId}/stats`);
  }

  listSessions(agentId: string) {
    return send<unknown>(this.client, path`/sync/agents/${agentId}/sessions`);
  }

  getSession(agentId: string, sessionId: string) {
    return send<unknown>(this.client, path`/sync/agents/${agentId}/sessions/${sessionId}`);
  }

  getReconstructBundle(agentId: string, mode: string) {
    return send<unknown>(this.client, path`/sync/agents/${agentId}/reconstruct`, { method: "POST", json: { mode } });
  }
}
