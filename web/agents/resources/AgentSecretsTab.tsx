import { useState } from "react";
import {
  useCreateSecret,
  useRemoveSecretField,
  useSecret,
  useSecretHistory,
  useSecrets,
  useSetSecretField,
  useUpdateSecretMetadata,
} from "../../api";
import type { SecretSummary } from "../../api/groups";
import { platformFilter, SecretEditor, SecretHistory, SecretsList, type SecretListFilter } from "../../workspace";
import { useSavingCounter } from "./useSavingCounter";

const SCOPE = "agent";
const HISTORY_LIMIT = 20;

type EditorMode = { mode: "create" } | { mode: "edit"; secret: SecretSummary };

export interface AgentSecretsTabProps {
  agentId: string;
  onSavingChange: (saving: boolean) => void;
}

export interface AgentSecretEditorPanelProps {
  agentId: string;
  mode: "create" | "edit";
  existing?: SecretSummary;
  onClose: () => void;
  onSaved: () => void;
  onSavingChange: (saving: boolean) => void;
}

export function AgentSecretEditorPanel({ agentId, mode, existing, onClose, onSaved, onSavingChange }: AgentSecretEditorPanelProps) {
  const secretId = mode === "edit" ? existing?.secretId : undefined;
  const aggregate = useSecret(SCOPE, agentId, secretId, mode === "edit");
  const [historyOpen, setHistoryOpen] = useState(false);
  const history = useSecretHistory(SCOPE, agentId, secretId, historyOpen, HISTORY_LIMIT);
  const create = useCreateSecret(SCOPE, agentId);
  const metadata = useUpdateSecretMetadata(SCOPE, agentId);
  const setField = useSetSecretField(SCOPE, agentId);
  const removeField = useRemoveSecretField(SCOPE, agentId);
  const counted = useSavingCounter(onSavingChange);
  const id = secretId ?? "";
  return (
    <SecretEditor
      mode={mode}
      existing={existing}
      aggregate={aggregate.data}
      aggregateLoading={aggregate.isLoading}
      aggregateError={aggregate.error}
      onClose={onClose}
      onCreate={(secret) => counted(() => create.mutateAsync({ ...secret }))}
      onUpdateMetadata={(change) => counted(() => metadata.mutateAsync({ secretId: id, ...change }))}
      onSetField={(field) => counted(() => setField.mutateAsync({ secretId: id, ...field }))}
      onRemoveField={(fieldKey) => counted(() => removeField.mutateAsync({ secretId: id, fieldKey }))}
      onSaved={onSaved}
      historySlot={
        mode === "edit" ? (
          <SecretHistory
            open={historyOpen}
            onToggle={() => setHistoryOpen((open) => !open)}
            entries={history.data ?? []}
            isLoading={history.isLoading}
            error={history.error}
          />
        ) : undefined
      }
    />
  );
}

/** The secrets kept on the agent itself. */
export function AgentSecretsTab({ agentId, onSavingChange }: AgentSecretsTabProps) {
  const [filter, setFilter] = useState<SecretListFilter>({});
  const list = useSecrets(SCOPE, agentId, platformFilter(filter));
  const [editor, setEditor] = useState<EditorMode | null>(null);
  const close = () => setEditor(null);
  return (
    <>
      <SecretsList
        scope={SCOPE}
        secrets={list.data ?? []}
        filter={filter}
        onFilterChange={setFilter}
        isLoading={list.isLoading}
        error={list.error}
        onCreate={() => setEditor({ mode: "create" })}
        onEdit={(secret) => setEditor({ mode: "edit", secret })}
      />
      {editor && (
        <AgentSecretEditorPanel
          agentId={agentId}
          mode={editor.mode}
          existing={editor.mode === "edit" ? editor.secret : undefined}
          onClose={close}
          onSaved={close}
          onSavingChange={onSavingChange}
        />
      )}
    </>
  );
}
