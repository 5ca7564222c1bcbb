import type { KnowledgeRevision, KnowledgeScope } from "../../api/groups/knowledge";
import { answers, knowledgeKeys, TransferTooLargeError, useApiQuery, useLoadKnowledgeRevision } from "../../api";
import { SkeletonStatus } from "../files/Skeletons";
import { DiffNotShown, LineDiffView } from "./LineDiffView";
import { MAX_COMPARED_BYTES, TOO_LARGE_TO_COMPARE } from "./pairDiffLines";
import { ErrorMessage, formatDateTime } from "../../ui";

export interface RevisionDiffLoaderProps {
  scope: KnowledgeScope;
  scopeId: string;
  filePath: string;
  older: KnowledgeRevision;
  newer: KnowledgeRevision;
}

/**
 * A revision's text never changes, so it is fetched once per cache lifetime;
 * only as much of it as a comparison takes, and not once the comparison is closed.
 */
function useRevisionText(scope: KnowledgeScope, scopeId: string, filePath: string, versionId: string, enabled: boolean) {
  const load = useLoadKnowledgeRevision(scope, scopeId);
  return useApiQuery({
    queryKey: knowledgeKeys.revisionBody(scope, scopeId, filePath, versionId),
    queryFn: async ({ signal }) => ({ ok: true, data: await load(filePath, versionId, { signal, maxBytes: MAX_COMPARED_BYTES }) }),
    answer: answers.textBody,
    staleTime: Infinity,
    enabled,
  });
}

export function RevisionDiffLoader({ scope, scopeId, filePath, older, newer }: RevisionDiffLoaderProps) {
  // The list gives each revision's size: one too large to compare is not fetched.
  const comparable = older.byteSize <= MAX_COMPARED_BYTES && newer.byteSize <= MAX_COMPARED_BYTES;
  const oldText = useRevisionText(scope, scopeId, filePath, older.s3VersionId, comparable);
  const newText = useRevisionText(scope, scopeId, filePath, newer.s3VersionId, comparable);
  if (!comparable || oldText.error instanceof TransferTooLargeError || newText.error instanceof TransferTooLargeError) {
    return <DiffNotShown reason={TOO_LARGE_TO_COMPARE} />;
  }
  if (oldText.isError || newText.isError) return <ErrorMessage>Failed to load diff.</ErrorMessage>;
  if (oldText.data === undefined || newText.data === undefined) {
    return <SkeletonStatus label="Loading diff" heights={["h-40"]} />;
  }
  return <LineDiffView oldText={oldText.data} newText={newText.data} oldLabel={formatDateTime(older.createdAt)} newLabel={formatDateTime(newer.createdAt)} />;
}
