import { useId, useState, type FormEvent, type ReactNode } from "react";
import { useCreateCustomConnection, usePreviewCustomConnection } from "../../api";
import { Button, ErrorMessage, Input, LoadingState, Modal, useBrowserOpening, useOnePress, errorText } from "../../ui";
import { CredentialFieldset } from "./CredentialField";
import {
  EMPTY_POINTER,
  isWebAddress,
  manifestBlobUrl,
  manifestSummary,
  newCredentialsPayload,
  normalisePointer,
  parseExpectedCredentials,
  startingNewValues,
  testNewCredentials,
  toManifestPreview,
  type CredentialValues,
  type ManifestPointer,
  type ManifestPreview,
} from "./manifest";
import { Notice } from "./Notice";

export interface CustomConnectionDialogProps {
  open: boolean;
  onClose: () => void;
  scope: string;
  onCreated: (connection: unknown) => void;
}

const Code = ({ children }: { children: ReactNode }) => <code className="rounded bg-[var(--theme-glass-bg)] px-1 font-mono text-xs">{children}</code>;

const Hint = ({ children }: { children: ReactNode }) => <p className="text-xs text-text-muted">{children}</p>;

function SummaryRow({ label, value }: { label: string; value: string }) {
  return (
    <div className="flex gap-3 text-xs">
      <dt className="w-24 shrink-0 text-text-muted">{label}</dt>
      <dd className="min-w-0 break-all font-mono text-text-secondary">{value}</dd>
    </div>
  );
}

export function CustomConnectionDialog({ open, onClose, scope, onCreated }: CustomConnectionDialogProps) {
  const preview = usePreviewCustomConnection();
  const create = useCreateCustomConnection();
  const press = useOnePress();
  const manifestOpening = useBrowserOpening("Couldn't open the manifest");
  const formId = useId();

  const [step, setStep] = useState<"pointer" | "review">("pointer");
  const [pointer, setPointer] = useState<ManifestPointer>(EMPTY_POINTER);
  const [result, setResult] = useState<ManifestPreview | null>(null);
  const [previewError, setPreviewError] = useState<string | null>(null);
  const [createError, setCreateError] = useState<string | null>(null);
  const [name, setName] = useState("");
  const [label, setLabel] = useState("");
  const [values, setValues] = useState<CredentialValues>({});
  const [revealed, setRevealed] = useState<Record<string, boolean>>({});
  const [showRaw, setShowRaw] = useState(false);

  const busy = preview.isPending || create.isPending;
  const fields = result ? parseExpectedCredentials(result.manifest) : [];
  const summary = manifestSummary(result?.manifest);

  const reset = () => {
    setStep("pointer");
    setPointer(EMPTY_POINTER);
    setResult(null);
    setPreviewError(null);
    setCreateError(null);
    setName("");
    setLabel("");
    setValues({});
    setRevealed({});
    setShowRaw(false);
    preview.reset();
    create.reset();
  };

  const close = () => {
    if (busy) return;
    reset();
    onClose();
  };

  const runPreview = (event: FormEvent) => {
    event.preventDefault();
    if (busy) return;
    setPreviewError(null);
    const normalised = normalisePointer(pointer);
    if (!normalised.manifestRepo || !normalised.manifestPath) {
      setPreviewError("Both repo URL and manifest path are required.");
      return;
    }
    press(() =>
      preview.mutateAsync(
        { scope, ...normalised },
        {
          onSuccess: (data) => {
            const parsed = toManifestPreview(data);
            if (!parsed) {
              setPreviewError("The platform sent no manifest preview.");
              return;
            }
            setResult(parsed);
            setPointer(normalised);
            setValues(startingNewValues(parseExpectedCredentials(parsed.manifest)));
            setName(manifestSummary(parsed.manifest).name ?? "");
            setStep("review");
          },
          onError: (failure) => setPreviewError(errorText(failure, "The manifest could not be previewed.")),
        },
      ),
    );
  };

  const runCreate = (event: FormEvent) => {
    event.preventDefault();
    if (busy || !result) return;
    setCreateError(null);
    const failure = testNewCredentials(fields, values) ?? (name.trim() === "" ? "Connection name is required." : null);
    if (failure) {
      setCreateError(failure);
      return;
    }
    press(() =>
      create.mutateAsync(
        {
          scope,
          customName: name.trim(),
          userLabel: label.trim() || undefined,
          manifestRepo: result.manifestRepo,
          manifestPath: result.manifestPath,
          manifestRef: result.manifestRef,
          credentials: newCredentialsPayload(fields, values),
        },
        {
          onSuccess: (connection) => {
            reset();
            onCreated(connection);
          },
          onError: (failure) => setCreateError(errorText(failure, "Create failed")),
        },
      ),
    );
  };

  const pointerStep = (
    <form id={formId} onSubmit={runPreview} aria-label="Manifest pointer" className="flex flex-col gap-4">
      <Notice tone="warning" title="Trust check">
        The manifest will be fetched from the repo you specify and validated server-side, but you are responsible for trusting the
        manifest author. Only paste pointers from sources you control or have reviewed.
      </Notice>
      <div className="flex flex-col gap-1">
        <Input
          label="Repository URL"
          required
          autoFocus
          placeholder="https://github.com/acme/zelm-connectors"
          value={pointer.manifestRepo}
          onChange={(e) => setPointer({ ...pointer, manifestRepo: e.target.value })}
        />
        <Hint>
          Must be a public GitHub repo URL of the form <Code>{"https://github.com/{owner}/{repo}"}</Code>.
        </Hint>
      </div>
      <div className="flex flex-col gap-1">
        <Input
          label="Manifest path"
          required
          placeholder="connect/my-integration/zelm-integration.yaml"
          value={pointer.manifestPath}
          onChange={(e) => setPointer({ ...pointer, manifestPath: e.target.value })}
        />
        <Hint>
          Path to the <Code>zelm-integration.yaml</Code> file inside the repo.
        </Hint>
      </div>
      <div className="flex flex-col gap-1">
        <Input label="Ref" placeholder="main" value={pointer.manifestRef} onChange={(e) => setPointer({ ...pointer, manifestRef: e.target.value })} />
        <Hint>
          Branch, tag, or commit SHA. Defaults to <Code>main</Code>. Pinning to a tag or SHA is recommended for production.
        </Hint>
      </div>
      {previewError !== null && !preview.isPending && (
        <Notice tone="error" title="Preview failed">
          {previewError}
        </Notice>
      )}
    </form>
  );

  const reviewStep = result && (
    <form id={formId} onSubmit={runCreate} aria-label="Connection details" className="flex flex-col gap-5">
      <section aria-label="Manifest summary" className="glass-card flex flex-col gap-3 p-4">
        <div className="flex flex-wrap items-baseline gap-2">
          <h3 className="text-base font-semibold text-text-primary">{summary.name ?? "(unnamed)"}</h3>
          {summary.version !== undefined && <span className="text-xs text-text-muted">v{summary.version}</span>}
          {isWebAddress(manifestBlobUrl(result)) && (
            <a
              href={manifestBlobUrl(result)}
              target="_blank"
              rel="noopener noreferrer"
              onClick={(event) => {
                event.preventDefault();
                manifestOpening.open(manifestBlobUrl(result));
              }}
              className="ml-auto text-xs text-accent hover:underline"
            >
              View on GitHub ↗
            </a>
          )}
        </div>
        {manifestOpening.error && <ErrorMessage>{manifestOpening.error}</ErrorMessage>}
        {summary.description !== undefined && <p className="text-sm text-text-secondary">{summary.description}</p>}
        <dl className="flex flex-col gap-1">
          <SummaryRow label="Repo" value={result.manifestRepo} />
          <SummaryRow label="Path" value={result.manifestPath} />
          <SummaryRow label="Ref" value={result.manifestRef} />
          <SummaryRow label="Resolved SHA" value={`${result.manifestSha.slice(0, 12)}…`} />
        </dl>
        <div>
          <button type="button" onClick={() => setShowRaw(!showRaw)} aria-expanded={showRaw} className="text-xs text-accent hover:underline">
            {showRaw ? "Hide raw YAML" : "Show raw YAML"}
          </button>
          {showRaw && (
            <pre tabIndex={0} aria-label="Raw YAML" className="mt-2 max-h-64 overflow-auto rounded-lg bg-[var(--theme-glass-bg)] p-3 font-mono text-xs text-text-secondary">
              {result.rawYaml}
            </pre>
          )}
        </div>
      </section>
      <Input label="Connection name" required autoFocus placeholder="e.g. my-app-prod" value={name} onChange={(e) => setName(e.target.value)} />
      <Input
        label="Display label (optional)"
        placeholder="Defaults to the connection name"
        value={label}
        onChange={(e) => setLabel(e.target.value)}
      />
      {fields.length === 0 ? (
        <Notice tone="error" title="No credential fields declared">
          This manifest does not declare <Code>expected_credentials</Code>. The Custom Connection flow requires at least one.
        </Notice>
      ) : (
        <CredentialFieldset
          legend="Credentials"
          fields={fields}
          values={values}
          revealed={revealed}
          onChange={(key, value) => setValues((v) => ({ ...v, [key]: value }))}
          onToggleReveal={(key) => setRevealed((r) => ({ ...r, [key]: !r[key] }))}
        />
      )}
      {createError !== null && (
        <Notice tone="error" title="Create failed">
          {createError}
        </Notice>
      )}
    </form>
  );

  const footer =
    step === "pointer" ? (
      <>
        <Button key="cancel" variant="secondary" onClick={close} disabled={busy}>
          Cancel
        </Button>
        <Button key="preview" type="submit" form={formId} disabled={preview.isPending}>
          {preview.isPending ? <LoadingState variant="inline" label="Fetching manifest…" /> : "Preview manifest"}
        </Button>
      </>
    ) : (
      <>
        <Button key="back" variant="ghost" onClick={() => setStep("pointer")} disabled={busy}>
          ← Back
        </Button>
        <Button key="cancel" variant="secondary" onClick={close} disabled={busy}>
          Cancel
        </Button>
        <Button key="create" type="submit" form={formId} disabled={create.isPending || fields.length === 0}>
          {create.isPending ? "Creating…" : "Create Connection"}
        </Button>
      </>
    );

  const subtitle =
    step === "pointer"
      ? "Paste a GitHub manifest pointer. Custom Connections can reference any public GitHub repo — please verify the source before continuing."
      : `Reviewing ${summary.name ?? "(unnamed)"}${summary.version !== undefined ? ` v${summary.version}` : ""}`;

  return (
    <Modal open={open} onClose={close} size="lg" title="Add a Custom Connection" subtitle={subtitle} footer={footer}>
      {step === "pointer" ? pointerStep : reviewStep}
    </Modal>
  );
}
