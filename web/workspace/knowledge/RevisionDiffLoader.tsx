import type { KnowledgeRevision, KnowledgeScope } from "../../api/groups/knowledge";
import { answers, knowledgeKeys, useApiQuery, useLoadKnowledgeRevision } from "../../api";
import { SkeletonStatus } from "../files/Skeletons";
import { LineDiffView } from "./LineDiffView";
import { ErrorMessage, formatDateTime } from "../../ui";

export interface RevisionDiffLoaderProps {
  scope: KnowledgeScope;
  scopeId: string;
  filePath: string;
  older: KnowledgeRevision;
  newer: KnowledgeRevision;
}

/** A revision's text never changes, so it is fetched once per cache lifetime. */
function useRevisionText(scope: KnowledgeScope, scopeId: string, filePath: string, versionId: string) {
  const load = useLoadKnowledgeRevision(scope, scopeId);
  return useApiQuery({
    queryKey: knowledgeKeys.revisionBody(scope, scopeId, filePath, versionId),
    queryFn: async () => ({ ok: true, data: await load(filePath, versionId) }),
    answer: answers.textBody,
    staleTime: Infinity,
  });
}


export function RevisionDiffLoader({ scope, scopeId, filePath, older, newer }: RevisionDiffLoaderProps) {
  const oldText = useRevisionText(scope, scopeId, filePath, older.s3VersionId);
  const newText = useRevisionText(scope, scopeId, filePath, newer.s3VersionId);
  if (oldText.isError || newText.isError) return <ErrorMessage>Failed to load diff.</ErrorMessage>;
  if (oldText.data === undefined || newText.data === undefined) {
    return <SkeletonStatus label="Loading diff" heights={["h-40"]} />;
  }
  return <LineDiffView oldText={oldText.data} newText={newText.data} oldLabel={formatDateTime(older.createdAt)} newLabel={formatDateTime(newer.createdAt)} />;
}
