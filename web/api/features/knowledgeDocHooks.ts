import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useApiQuery } from "../query/hooks";
import * as answers from "../types/answers";
import { useCallback } from "react";
import type { ApiGroups } from "../ApiGroups";
import type { KnowledgeDoc, KnowledgeScope } from "../groups/knowledge";
import { unwrap, type ApiResult } from "../result";
import { readAnswer } from "../query/answers";
import { useFeaturesApi } from "./FeaturesContext";
import { invalidateKeys } from "./invalidate";
import { knowledgeKeys, scopeDocumentKeys } from "./keys";
import { useInvalidatingMutation } from "./invalidatingMutation";
import { getPresignedText, putPresigned, type DownloadOptions } from "./objectStore";

// Document bytes travel between the web view and the object store through
// presigned URLs; the platform only hands out the URLs.

const DEFAULT_DOC_TYPE = "text/markdown";
const DEFAULT_UPLOAD_TYPE = "application/octet-stream";

/** The most pages of one scope's documents followed; past it the list shows what arrived. */
export const MAX_DOC_PAGES = 50;
export const DOCS_UNFINISHED = "The platform's list of documents did not end; only the documents that arrived are shown.";

export interface KnowledgeDocList {
  files: KnowledgeDoc[];
  /** Set when the platform kept naming pages: a cursor seen before, or more than `MAX_DOC_PAGES`. */
  unfinished?: string;
}

/**
 * Every document of the scope: the platform answers a page at a time and
 * names the next page's cursor until the list is complete. A platform that
 * names a page already followed, or pages without end, cannot hold the walk:
 * it stops and keeps what arrived, marked unfinished. Each page reads through
 * the list's answer, so a page without `files` adds none.
 */
async function listAllDocs(api: ApiGroups, scope: KnowledgeScope, id: string): Promise<KnowledgeDocList> {
  const files: KnowledgeDoc[] = [];
  const seen = new Set<string>();
  let cursor: string | null = null;
  for (let pages = 0; pages < MAX_DOC_PAGES; pages++) {
    if (cursor !== null) seen.add(cursor);
    const page: ApiResult<unknown> = await api.knowledge.listDocs(scope, id, cursor === null ? {} : { cursor });
    files.push(...unwrap(readAnswer(answers.knowledgeDocs, page)));
    cursor = page.ok ? nextCursor(page.data) : null;
    if (cursor === null) return { files };
    if (seen.has(cursor)) break;
  }
  return { files, unfinished: DOCS_UNFINISHED };
}

function nextCursor(page: unknown): string | null {
  const cursor = page !== null && typeof page === "object" ? (page as { cursor?: unknown }).cursor : undefined;
  return typeof cursor === "string" && cursor !== "" ? cursor : null;
}

export function useKnowledgeDocs(scope: KnowledgeScope, id: string | undefined) {
  const api = useFeaturesApi();
  return useApiQuery<KnowledgeDocList>({
    queryKey: knowledgeKeys.docs(scope, id ?? ""),
    queryFn: async () => ({ ok: true, data: await listAllDocs(api, scope, id ?? "") }) as const,
    answer: answers.knowledgeDocList,
    enabled: !!id,
  });
}

/** The list (under both of its readings), and the text and revisions of the one document that changed. */
function touchedDoc(scope: KnowledgeScope, id: string, path: string) {
  return [...scopeDocumentKeys(scope, id), knowledgeKeys.docContent(scope, id, path), knowledgeKeys.revisions(scope, id, path)];
}

/**
 * The most bytes of a document's text read into the page. A larger document
 * is not read (its size is known from the list): it is offered as a
 * download. A store that sends more than the list said is cut off here.
 */
export const MAX_DOC_READ_BYTES = 10 * 1024 * 1024;

/**
 * The text of one document. A read nobody waits for any more (another
 * document chosen, Knowledge left) is cancelled with its transfer.
 */
export function useKnowledgeDocContent(scope: KnowledgeScope, id: string | undefined, path?: string, enabled = true) {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: knowledgeKeys.docContent(scope, id ?? "", path ?? ""),
    queryFn: async ({ signal }) => {
      const { downloadUrl } = unwrap(await api.knowledge.getDocDownloadUrl(scope, id ?? "", path ?? ""));
      return { ok: true, data: await getPresignedText(downloadUrl, "Failed to load document", { signal, maxBytes: MAX_DOC_READ_BYTES }) };
    },
    answer: answers.textBody,
    enabled: enabled && !!id && !!path,
  });
}

export function useKnowledgeRevisions(scope: KnowledgeScope, id: string | undefined, path?: string, enabled = true) {
  const api = useFeaturesApi();
  return useApiQuery({
    queryKey: knowledgeKeys.revisions(scope, id ?? "", path ?? ""),
    queryFn: () => api.knowledge.listRevisions(scope, id ?? "", path ?? ""),
    answer: answers.knowledgeRevisions,
    enabled: enabled && !!id && !!path,
  });
}

/**
 * Gives a loader of one revision's text, for callers that cache it under
 * their own key; `options` carry the caller's abort signal and the most bytes
 * it takes.
 */
export function useLoadKnowledgeRevision(scope: KnowledgeScope, id: string) {
  const api = useFeaturesApi();
  return useCallback(
    async (path: string, versionId: string, options: DownloadOptions = {}) => {
      const { downloadUrl } = unwrap(await api.knowledge.getRevisionDownloadUrl(scope, id, path, versionId));
      return getPresignedText(downloadUrl, "Failed to load revision", options);
    },
    [api, scope, id],
  );
}

/** Gives a function that asks for a document's download address, for a document too large to read here. */
export function useKnowledgeDocDownloadUrl(scope: KnowledgeScope, id: string) {
  const api = useFeaturesApi();
  return useCallback(async (path: string): Promise<unknown> => unwrap(await api.knowledge.getDocDownloadUrl(scope, id, path)), [api, scope, id]);
}

interface Upload {
  fileName: string;
  body: Blob | string;
  contentType: string;
  message?: string;
}

/** Asks for an upload URL, then PUTs straight to the store; the store's required headers win. */
function useDocUpload(scope: KnowledgeScope, id: string, failure: string) {
  const api = useFeaturesApi();
  return useCallback(
    async ({ fileName, body, contentType, message }: Upload) => {
      const target = unwrap(await api.knowledge.getDocUploadUrl(scope, id, { fileName, contentType, message }));
      await putPresigned(target.uploadUrl, body, [{ "Content-Type": contentType }, target.requiredHeaders ?? {}], failure);
      return { filePath: target.filePath };
    },
    [api, scope, id, failure],
  );
}

export interface SaveKnowledgeDocInput {
  fileName: string;
  content: string;
  contentType?: string;
  message?: string;
}

export interface UploadKnowledgeDocInput {
  file: File;
  /** The file's own name when absent. */
  fileName?: string;
  message?: string;
}

export function useSaveKnowledgeDoc(scope: KnowledgeScope, id: string) {
  const queryClient = useQueryClient();
  const upload = useDocUpload(scope, id, "Save failed");
  return useMutation({
    mutationFn: ({ fileName, content, contentType, message }: SaveKnowledgeDocInput) =>
      upload({ fileName, body: content, contentType: contentType || DEFAULT_DOC_TYPE, message }),
    onSuccess: ({ filePath }) => invalidateKeys(queryClient, touchedDoc(scope, id, filePath)),
  });
}

export function useUploadKnowledgeDoc(scope: KnowledgeScope, id: string) {
  const queryClient = useQueryClient();
  const upload = useDocUpload(scope, id, "Upload failed");
  return useMutation({
    mutationFn: ({ file, fileName, message }: UploadKnowledgeDocInput) =>
      upload({ fileName: fileName || file.name, body: file, contentType: file.type || DEFAULT_UPLOAD_TYPE, message }),
    onSuccess: () => invalidateKeys(queryClient, scopeDocumentKeys(scope, id)),
  });
}

export function useDeleteKnowledgeDoc(scope: KnowledgeScope, id: string) {
  const api = useFeaturesApi();
  return useInvalidatingMutation({ mutationFn: (path: string) => api.knowledge.deleteDoc(scope, id, path), invalidates: () => scopeDocumentKeys(scope, id) });
}

export function useRestoreKnowledgeRevision(scope: KnowledgeScope, id: string) {
  const api = useFeaturesApi();
  return useInvalidatingMutation({ mutationFn: ({ filePath, versionId }: { filePath: string; versionId: string }) =>
      api.knowledge.restoreRevision(scope, id, { filePath, versionId }), invalidates: ({ filePath }) => touchedDoc(scope, id, filePath) });
}
