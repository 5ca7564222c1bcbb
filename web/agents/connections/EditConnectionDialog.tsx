import { useId, useState, type FormEvent, type ReactNode } from "react";
import { useConnectionManifestSpecs, useEditConnectionCredentials, useRefreshCustomConnection } from "../../api";
import { Button, LoadingState, Modal, Skeleton, useOnePress, errorText } from "../../ui";
import { connectionTitle, toConnectionRecord, type ConnectionDialogProps } from "./connection";
import { CredentialFieldset } from "./CredentialField";
import {
  editedCredentialsPayload,
  initialCredentialValue,
  parseExpectedCredentials,
  testEditedCredentials,
  toManifestPreview,
  type CredentialValue,
} from "./manifest";
import { Notice } from "./Notice";

const Code = ({ children }: { children: ReactNode }) => <code className="rounded bg-[var(--theme-glass-bg)] px-1 font-mono text-xs">{children}</code>;

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null;
const metaText = (metadata: Record<string, unknown>, key: string) => {
  const value = metadata[key];
  return typeof value === "string" && value !== "" ? value : "(missing)";
};

export function EditConnectionDialog({ open, onClose, connection }: ConnectionDialogProps) {
  const formId = useId();
  const specs = useConnectionManifestSpecs(connection, open);
  const refresh = useRefreshCustomConnection();
  const edit = useEditConnectionCredentials();
  const [changed, setChanged] = useState<Record<string, CredentialValue>>({});
  const [revealed, setRevealed] = useState<Record<string, boolean>>({});
  const [localError, setLocalError] = useState<string | null>(null);
  const press = useOnePress();

  if (!connection) return null;
  const id = connection.connectionId;
  const title = connectionTitle(connection);

  // A mutation's outcome belongs to the connection it was made for.
  const refreshed = refresh.isSuccess && refresh.variables === id && isObject(refresh.data) ? refresh.data : null;
  const refreshFailed = refresh.isError && refresh.variables === id ? refresh.error : null;
  const saved = edit.isSuccess && edit.variables?.connectionId === id && isObject(edit.data) ? edit.data : null;
  const saveError = edit.isError && edit.variables?.connectionId === id ? edit.error : null;

  const manifest = refreshed ? refreshed.manifest : toManifestPreview(specs.data)?.manifest;
  const fields = parseExpectedCredentials(manifest);
  const stored = (refreshed && toConnectionRecord(refreshed.connection)?.providerMetadata) || connection.providerMetadata;
  const fieldsPending = !refreshed && specs.isPending;
  const fieldsFailed = !refreshed && specs.isError;
  // A query that cannot start (no pointer yet) waits for a refresh; only one in flight holds the dialog.
  const busy = (!refreshed && specs.isFetching) || refresh.isPending || edit.isPending;

  const valueOf = (key: string, fallback: CredentialValue | undefined) => (Object.hasOwn(changed, key) ? changed[key] : fallback);
  const values = Object.fromEntries(fields.map((f) => [f.key, valueOf(f.key, initialCredentialValue(f, stored))]));

  const clearInputs = () => {
    setChanged({});
    setRevealed({});
    setLocalError(null);
  };

  const close = () => {
    if (busy) return;
    clearInputs();
    refresh.reset();
    edit.reset();
    onClose();
  };

  const runRefresh = () => {
    if (busy) return;
    edit.reset();
    refresh.reset();
    setChanged({});
    setRevealed({});
    press(() => refresh.mutateAsync(id));
  };

  const save = (event: FormEvent) => {
    event.preventDefault();
    if (busy || fields.length === 0) return;
    edit.reset();
    const failure = testEditedCredentials(fields, values);
    setLocalError(failure);
    if (failure) return;
    const input = { credentials: editedCredentialsPayload(fields, values) };
    press(() => edit.mutateAsync({ connectionId: id, input }, { onSuccess: clearInputs }));
  };

  if (connection.provider !== "custom") {
    return (
      <Modal open={open} onClose={close} size="lg" title="Edit connection" subtitle={`Update the credentials and configuration for ${title}.`}>
        <Notice tone="error" title="Editing is only available for Custom Connections.">
          This connection&apos;s provider is <Code>{connection.provider}</Code>. OAuth-based providers are re-authorized through their
          Reconnect flow.
        </Notice>
      </Modal>
    );
  }

  const metadata = stored;
  const droppedKeys = saved && Array.isArray(saved.droppedKeys) ? saved.droppedKeys.filter((k): k is string => typeof k === "string") : [];
  const error = localError ?? (saveError ? errorText(saveError, "Save failed") : null);

  let fieldsArea: ReactNode;
  if (fieldsPending) {
    fieldsArea = (
      <div role="status" aria-busy="true" aria-label="Loading connection fields" className="flex flex-col gap-3">
        {Array.from({ length: 3 }, (_, i) => (
          <div key={i} className="flex flex-col gap-1.5">
            <Skeleton height="h-3" width="w-1/4" />
            <Skeleton height="h-10" />
          </div>
        ))}
      </div>
    );
  } else if (fieldsFailed) {
    fieldsArea = (
      <Notice tone="error" title="Couldn't load fields">
        {errorText(specs.error, "Unknown error")}
      </Notice>
    );
  } else if (fields.length === 0) {
    fieldsArea = (
      <Notice tone="warning" title="No credential fields declared">
        The current manifest doesn&apos;t declare any <Code>expected_credentials</Code>. There&apos;s nothing to edit.
      </Notice>
    );
  } else {
    fieldsArea = (
      <CredentialFieldset
        legend="Credentials & config"
        fields={fields}
        values={values}
        revealed={revealed}
        onChange={(key, value) => setChanged((c) => ({ ...c, [key]: value }))}
        onToggleReveal={(key) => setRevealed((r) => ({ ...r, [key]: !r[key] }))}
        keepsStoredSecrets
      />
    );
  }

  return (
    <Modal
      open={open}
      onClose={close}
      size="lg"
      title="Edit connection"
      subtitle={`Update the credentials and configuration for ${title}.`}
      footer={
        <>
          <Button variant="secondary" onClick={close} disabled={busy}>
            {saved ? "Close" : "Cancel"}
          </Button>
          <Button type="submit" form={formId} disabled={busy || fields.length === 0}>
            {edit.isPending ? <LoadingState variant="inline" label="Saving…" /> : "Save changes"}
          </Button>
        </>
      }
    >
      <form id={formId} onSubmit={save} aria-label="Edit credentials" className="flex flex-col gap-5">
        <section aria-label="Manifest" className="glass-card flex flex-col gap-2 p-4">
          <div className="flex items-center justify-between gap-3">
            <h3 className="text-sm font-semibold text-text-primary">Manifest</h3>
            <Button variant="secondary" size="sm" onClick={runRefresh} disabled={busy}>
              {refresh.isPending ? "Refreshing…" : "Refresh manifest"}
            </Button>
          </div>
          <dl className="flex flex-col gap-1 text-xs">
            {(["Repo", "Path", "Ref"] as const).map((row) => (
              <div key={row} className="flex gap-3">
                <dt className="w-12 shrink-0 text-text-muted">{row}</dt>
                <dd className="min-w-0 break-all font-mono text-text-secondary">{metaText(metadata, `manifest${row}`)}</dd>
              </div>
            ))}
          </dl>
          <p className="text-xs text-text-muted">
            Refreshing re-pins the manifest to the latest version at its ref; any newly-declared fields then appear below for entry.
          </p>
          {refreshed && (
            <Notice tone="success" title="Manifest refreshed. Any newly-declared fields are shown below." />
          )}
          {refreshFailed && (
            <Notice tone="error" title="Refresh failed">
              {errorText(refreshFailed, "Unknown error")}
            </Notice>
          )}
        </section>
        {fieldsArea}
        {droppedKeys.length > 0 && (
          <Notice tone="warning" title="Some fields were ignored">
            The manifest does not declare:{" "}
            {droppedKeys.map((key, i) => (
              <span key={key}>
                {i > 0 && ", "}
                <Code>{key}</Code>
              </span>
            ))}
          </Notice>
        )}
        {saved && error === null && (
          <Notice tone="success" title="Saved">
            Credentials updated. Secret fields are blank again — re-enter only to rotate.
          </Notice>
        )}
        {error !== null && (
          <Notice tone="error" title="Save failed">
            {error}
          </Notice>
        )}
      </form>
    </Modal>
  );
}
