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

type Editing = { mode: "create" } | { mode: "edit"; secret: SecretSummary };

const SCOPE = "agent";

function EditorBinding({ agentId, editing, onClose }: { agentId: string; editing: Editing; onClose: () => void }) {
  const secretId = editing.mode === "edit" ? editing.secret.secretId : undefined;
  const aggregate = useSecret(SCOPE, agentId, secretId, editing.mode === "edit");
  const [historyOpen, setHistoryOpen] = useState(false);
  const history = useSecretHistory(SCOPE, agentId, secretId, historyOpen, 20);
  const create = useCreateSecret(SCOPE, agentId);
  const metadata = useUpdateSecretMetadata(SCOPE, agentId);
  const setField = useSetSecretField(SCOPE, agentId);
  const removeField = useRemoveSecretField(SCOPE, agentId);
  const id = secretId ?? "";
  return (
    <SecretEditor
      mode={editing.mode}
      existing={editing.mode === "edit" ? editing.secret : undefined}
      aggregate={aggregate.data}
      aggregateLoading={aggregate.isLoading}
      aggregateError={aggregate.error}
      onClose={onClose}
      onCreate={(secret) => create.mutateAsync({ ...secret })}
      onUpdateMetadata={(change) => metadata.mutateAsync({ secretId: id, ...change })}
      onSetField={(field) => setField.mutateAsync({ secretId: id, ...field })}
      onRemoveField={(fieldKey) => removeField.mutateAsync({ secretId: id, fieldKey })}
      onSaved={onClose}
      historySlot={
        <SecretHistory
          open={historyOpen}
          onToggle={() => setHistoryOpen((open) => !open)}
          entries={history.data ?? []}
          isLoading={history.isLoading}
          error={history.error}
        />
      }
    />
  );
}

export function SecretsSection({ agentId }: { agentId: string }) {
  const [filter, setFilter] = useState<SecretListFilter>({});
  const list = useSecrets(SCOPE, agentId, platformFilter(filter));
  const [editing, setEditing] = useState<Editing | null>(null);
  return (
    <section className="flex flex-col gap-3" aria-labelledby="secrets-heading">
      <h2 id="secrets-heading" className="text-lg font-semibold">
        Secrets
      </h2>
      <SecretsList
        scope={SCOPE}
        secrets={list.data ?? []}
        filter={filter}
        onFilterChange={setFilter}
        isLoading={list.isLoading}
        error={list.error}
        onCreate={() => setEditing({ mode: "create" })}
        onEdit={(secret) => setEditing({ mode: "edit", secret })}
      />
      {editing && <EditorBinding agentId={agentId} editing={editing} onClose={() => setEditing(null)} />}
    </section>
  );
}
