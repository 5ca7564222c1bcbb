import { useEffect, useState } from "react";
import { ChevronRight, FolderSync } from "lucide-react";
import { useAgentFile, useAgentFileVersions, useAgentFiles, useAgentIntegrations, useUpdateAgentFile } from "../../api";
import { Card, ErrorMessage, errorText, Skeleton, unsavedEdits } from "../../ui";
import { FileTree, FileViewer, type FileEntry } from "../../workspace";
import { isIntegrationActive, pathSegments } from "./rules";
import { useSavingCounter } from "./useSavingCounter";

export interface AgentFilesTabProps {
  agentId: string;
  onSavingChange: (saving: boolean) => void;
}

const TREE_BAR_WIDTHS = [75, 92, 68, 85, 78, 95, 62, 88];

function GateSkeleton() {
  return (
    <div role="status" aria-label="Loading files" className="flex flex-col gap-3">
      <Skeleton height="h-4" width="w-1/3" />
      <Skeleton height="h-64" />
      <span className="sr-only">Loading…</span>
    </div>
  );
}

function PanesSkeleton() {
  return (
    <div role="status" aria-label="Loading files" className="grid min-h-[55vh] grid-cols-1 gap-4 lg:grid-cols-3">
      <Card className="flex flex-col gap-2">
        {TREE_BAR_WIDTHS.map((width) => (
          <Skeleton key={width} height="h-4" width="" style={{ width: `${width}%` }} />
        ))}
      </Card>
      <Card className="lg:col-span-2">
        <Skeleton height="h-full" className="min-h-[300px]" />
      </Card>
    </div>
  );
}

/** The agent's synced files, when the sync integration runs on it. */
export function AgentFilesTab({ agentId, onSavingChange }: AgentFilesTabProps) {
  const integrations = useAgentIntegrations(agentId, { includeInherited: true });
  if (integrations.isPending) return <GateSkeleton />;
  if (!isIntegrationActive(integrations.data, "sync")) {
    return (
      <div className="flex flex-col items-center gap-2 py-16 text-center">
        <FolderSync size={32} aria-hidden="true" className="text-text-muted" />
        <p className="font-medium text-text-primary">File sync not active</p>
        <p className="text-sm text-text-secondary">Install the Sync integration on this agent to browse and edit its files.</p>
      </div>
    );
  }
  return <AgentFileBrowser agentId={agentId} onSavingChange={onSavingChange} />;
}

function Breadcrumb({ path, onRoot }: { path: string; onRoot: () => void }) {
  const segments = pathSegments(path);
  return (
    <nav aria-label="File path" className="flex flex-wrap items-center gap-1 text-sm text-text-secondary">
      <button type="button" onClick={onRoot} className="rounded px-1 hover:text-text-primary">
        Files
      </button>
      {segments.map((segment, i) => (
        <span key={i} className="flex items-center gap-1">
          <ChevronRight size={14} aria-hidden="true" />
          {i === segments.length - 1 ? <strong className="text-text-primary">{segment}</strong> : <span>{segment}</span>}
        </span>
      ))}
    </nav>
  );
}

export function AgentFileBrowser({ agentId, onSavingChange }: AgentFilesTabProps) {
  const [selected, setSelected] = useState<FileEntry | null>(null);
  const [versionsAsked, setVersionsAsked] = useState(false);
  const path = selected?.filePath;
  const files = useAgentFiles(agentId);
  const content = useAgentFile(agentId, path);
  const versions = useAgentFileVersions(agentId, path, versionsAsked && Boolean(path));
  const update = useUpdateAgentFile(agentId);

  // A newly selected file starts without its version list; deferred so the
  // viewer's own request for the new file is not undone in the same pass.
  useEffect(() => {
    const timer = setTimeout(() => setVersionsAsked(false), 0);
    return () => clearTimeout(timer);
  }, [path]);

  // Counted from the moment Save is pressed, so the dialog is locked before a
  // key press can close it.
  const counted = useSavingCounter(onSavingChange);

  if (files.isError) {
    return (
      <ErrorMessage variant="box">{errorText(files.error, "Failed to load files")}</ErrorMessage>
    );
  }
  if (files.isPending) return <PanesSkeleton />;

  const list = files.data;
  // An open edit is left for another file only once the user let it go.
  const select = (next: FileEntry | null) => {
    if (next?.filePath === path) return;
    void unsavedEdits.confirmLeave().then((leave) => leave && setSelected(next));
  };
  const selectFile = (filePath: string) => {
    const found = list.find((file) => file.filePath === filePath);
    if (found) select(found);
  };

  return (
    <div className="flex flex-col gap-3">
      {selected && <Breadcrumb path={selected.filePath} onRoot={() => select(null)} />}
      <div className="grid min-h-[55vh] grid-cols-1 gap-4 lg:grid-cols-3">
        <Card className="flex flex-col gap-2">
          <h3 className="text-sm font-semibold text-text-primary">Files ({list.length})</h3>
          <div className="max-h-[60vh] overflow-y-auto">
            <FileTree files={list} selectedPath={path ?? null} onSelectFile={selectFile} />
          </div>
        </Card>
        <Card className="lg:col-span-2">
          {selected ? (
            <FileViewer
              key={selected.filePath}
              file={selected}
              content={content.data}
              loading={content.isLoading}
              error={content.isError ? errorText(content.error, "Unable to load file content") : null}
              onSave={(text) => counted(() => update.mutateAsync({ path: selected.filePath, content: text }))}
              versions={versions.data}
              onLoadVersions={() => setVersionsAsked(true)}
              versionsLoading={versions.isFetching}
            />
          ) : (
            <div className="flex min-h-[300px] items-center justify-center text-sm text-text-secondary">Select a file to preview</div>
          )}
        </Card>
      </div>
    </div>
  );
}
