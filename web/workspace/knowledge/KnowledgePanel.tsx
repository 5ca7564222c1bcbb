import { useCallback, useState } from "react";
import type { KnowledgeRevision } from "../../api/groups/knowledge";
import type { ApiError } from "../../api/result";
import {
  MAX_DOC_READ_BYTES,
  TransferTooLargeError,
  useCreateScopeFact,
  useDeleteKnowledgeDoc,
  useDeleteScopeFact,
  useKnowledgeDocContent,
  useKnowledgeDocDownloadUrl,
  useKnowledgeDocs,
  useKnowledgeProfile,
  useKnowledgeRevisions,
  useRestoreKnowledgeRevision,
  useSaveKnowledgeDoc,
  useScopeFacts,
  useUpdateKnowledgeProfile,
  useUpdateScopeFact,
  useUploadKnowledgeDoc,
} from "../../api";
import { openExternalUrl } from "../../native";
import { errorText } from "../../ui";
import { downloadUrlOf } from "../files/scopeFiles";
import { KnowledgeSections } from "./KnowledgeSections";
import { RevisionDiffLoader } from "./RevisionDiffLoader";

export type KnowledgeScopeKind = "org" | "team" | "project";

export interface KnowledgePanelProps {
  scope: KnowledgeScopeKind;
  scopeId: string;
}

const EMPTY: never[] = [];
const message = (error: Error | null | undefined): string | null => (error ? errorText(error, "Request failed") : null);

/** One scope's knowledge: documents, profile and facts, bound to the platform. */
export function KnowledgePanel({ scope, scopeId }: KnowledgePanelProps) {
  const [selectedPath, setSelectedPath] = useState<string | null>(null);
  // The path whose history was asked for; a new selection stops that query.
  const [historyPath, setHistoryPath] = useState<string | null>(null);

  const profile = useKnowledgeProfile(scope, scopeId);
  const updateProfile = useUpdateKnowledgeProfile(scope, scopeId);
  const docs = useKnowledgeDocs(scope, scopeId);
  // A document larger than the app reads is never fetched: the list gives its size.
  const selectedSize = docs.data?.files.find((d) => d.filePath === selectedPath)?.size ?? 0;
  const contentWanted = selectedPath !== null && selectedSize <= MAX_DOC_READ_BYTES;
  const content = useKnowledgeDocContent(scope, scopeId, selectedPath ?? undefined, contentWanted);
  const docDownloadUrl = useKnowledgeDocDownloadUrl(scope, scopeId);
  const revisionsWanted = selectedPath !== null && historyPath === selectedPath;
  const revisions = useKnowledgeRevisions(scope, scopeId, selectedPath ?? undefined, revisionsWanted);
  const saveDoc = useSaveKnowledgeDoc(scope, scopeId);
  const uploadDoc = useUploadKnowledgeDoc(scope, scopeId);
  const deleteDoc = useDeleteKnowledgeDoc(scope, scopeId);
  const restore = useRestoreKnowledgeRevision(scope, scopeId);
  const facts = useScopeFacts(scope, scopeId);
  const createFact = useCreateScopeFact(scope, scopeId);
  const updateFact = useUpdateScopeFact(scope, scopeId);
  const deleteFact = useDeleteScopeFact(scope, scopeId);

  const selectDoc = useCallback((path: string | null) => {
    setSelectedPath(path);
    setHistoryPath(null);
  }, []);

  // A scope without a profile answers 404: that is "none yet", and may be written.
  const profileMissing = (profile.error as ApiError | null)?.status === 404;
  const renderDiff = (older: KnowledgeRevision, newer: KnowledgeRevision) => (
    <RevisionDiffLoader scope={scope} scopeId={scopeId} filePath={selectedPath ?? ""} older={older} newer={newer} />
  );

  return (
    <KnowledgeSections
      profile={{
        profile: profileMissing ? null : profile.data,
        loading: profile.isPending,
        error: profileMissing ? null : message(profile.error),
        onRetry: () => profile.refetch(),
        saving: updateProfile.isPending,
        onSave: (value) => updateProfile.mutateAsync({ ...value }),
      }}
      docs={{
        docs: docs.data?.files ?? EMPTY,
        docsLoading: docs.isPending,
        docsError: message(docs.error),
        onRetryDocs: () => docs.refetch(),
        docsUnfinished: docs.data?.unfinished ?? null,
        selectedPath,
        onSelectDoc: selectDoc,
        docContent: content.isSuccess ? content.data : undefined,
        // A read again after a failure shows as loading, not as the failure it may mend.
        docContentLoading: contentWanted && (content.isPending || (content.isError && content.isFetching)),
        docContentError: message(content.error),
        docContentTooLarge: selectedPath !== null && (!contentWanted || content.error instanceof TransferTooLargeError),
        onRetryDocContent: () => void content.refetch(),
        onDownloadDoc: async (path) => {
          const url = downloadUrlOf(await docDownloadUrl(path));
          if (!url) throw new Error("The download link is not a web address.");
          await openExternalUrl(url);
        },
        onSaveDoc: ({ fileName, content: text, message: note }) => saveDoc.mutateAsync({ fileName, content: text, message: note }),
        onUploadDoc: (file, { relativePath }) => uploadDoc.mutateAsync({ file, fileName: relativePath }),
        onDeleteDoc: (path) => deleteDoc.mutateAsync(path),
        revisions: revisions.data ?? EMPTY,
        revisionsLoading: revisionsWanted && revisions.isPending,
        revisionsError: message(revisions.error),
        onLoadRevisions: () => setHistoryPath(selectedPath),
        onRestore: (versionId) => restore.mutateAsync({ filePath: selectedPath ?? "", versionId }),
        renderDiff,
      }}
      facts={{
        scope,
        facts: facts.data ?? EMPTY,
        loading: facts.isPending,
        error: message(facts.error),
        onRetry: () => facts.refetch(),
        onCreate: (text) => createFact.mutateAsync({ text }),
        onUpdate: (factId, text) => updateFact.mutateAsync({ factId, text }),
        onDelete: (factId) => deleteFact.mutateAsync(factId),
      }}
    />
  );
}
