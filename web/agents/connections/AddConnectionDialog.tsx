import { useEffect, useRef, useState } from "react";
import { buildOAuthStartUrl, OAUTH_CANCELLED, startOAuthConnectFlow } from "../../native";
import { Button, Modal, errorText } from "../../ui";
import { CustomConnectionDialog } from "./CustomConnectionDialog";
import { Notice } from "./Notice";
import { ProviderLogo } from "./ProviderLogo";
import { CUSTOM_OFFER_LABEL, CUSTOM_PROVIDER, offeredProviders, PROVIDER_DESCRIPTIONS, providerDisplayName } from "./providers";
import { TENANT_ROOT } from "./scopes";

export interface AddConnectionDialogProps {
  open: boolean;
  onClose: () => void;
  scope: string;
  tenantId?: string;
  onConnected: (provider: string) => void;
}

function subtitleFor(scope: string): string {
  return scope === TENANT_ROOT
    ? "OAuth account at tenant root — visible to every team, project, and agent."
    : `OAuth account at ${scope.replace(/:$/, "")}.`;
}

export function AddConnectionDialog({ open, onClose, scope, tenantId, onConnected }: AddConnectionDialogProps) {
  const [search, setSearch] = useState("");
  const [connecting, setConnecting] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [customOpen, setCustomOpen] = useState(false);

  // The wait for the browser's round trip; set synchronously, so a second
  // press in the same frame finds it.
  const wait = useRef<AbortController | null>(null);
  useEffect(() => () => wait.current?.abort(), []);

  /** Closing while the browser is out calls the wait off; its late callback is then ignored. */
  const close = () => {
    if (customOpen) return;
    wait.current?.abort();
    wait.current = null;
    setConnecting(null);
    setSearch("");
    setError(null);
    onClose();
  };
  const cancelWait = () => {
    wait.current?.abort();
    wait.current = null;
    setConnecting(null);
  };

  const connect = async (provider: string) => {
    if (wait.current) return;
    if (provider === CUSTOM_PROVIDER) {
      setCustomOpen(true);
      return;
    }
    const own = new AbortController();
    wait.current = own;
    setError(null);
    setConnecting(provider);
    try {
      const result = await startOAuthConnectFlow(buildOAuthStartUrl(provider, scope, { tenantId }), { signal: own.signal });
      wait.current = null;
      setConnecting(null);
      onConnected(result.provider || provider);
      setSearch("");
      onClose();
    } catch (failure) {
      const message = errorText(failure, "Unknown error");
      if (message === OAUTH_CANCELLED) return;
      wait.current = null;
      setConnecting(null);
      setError(
        message === "timeout"
          ? "The connection timed out. Finish the flow in your browser and try again."
          : `Connection failed: ${message}.`,
      );
    }
  };

  const providers = offeredProviders(search);

  return (
    <>
      {/* Hidden, not closed, while the custom dialog is up: one dialog at a time holds focus. */}
      <Modal open={open && !customOpen} onClose={close} size="md" title="Add a connection" subtitle={subtitleFor(scope)}>
        <div className="flex flex-col gap-4">
          <input
            type="search"
            autoFocus
            aria-label="Search providers"
            placeholder="Search providers..."
            value={search}
            onChange={(e) => setSearch(e.target.value)}
            className="min-h-[40px] w-full rounded-lg border border-border bg-[var(--theme-glass-bg)] px-3 py-2 text-sm text-text-primary focus:border-accent focus:outline-none"
          />
          {connecting !== null && (
            <div className="flex items-center justify-between gap-3 rounded-xl border border-border p-3" role="status">
              <span className="text-sm text-text-secondary">
                Waiting for {providerDisplayName(connecting)} in your browser…
              </span>
              <Button size="sm" variant="secondary" onClick={cancelWait}>
                Cancel
              </Button>
            </div>
          )}
          {error !== null && (
            <Notice tone="error" title="Connection failed">
              {error}
            </Notice>
          )}
          {providers.length === 0 ? (
            <p className="text-sm text-text-secondary">No providers match {JSON.stringify(search)}.</p>
          ) : (
            <ul className="flex flex-col gap-2">
              {providers.map((provider) => (
                <li key={provider}>
                  <button
                    type="button"
                    disabled={connecting !== null}
                    onClick={() => void connect(provider)}
                    className="flex w-full items-center gap-3 rounded-xl border border-border p-3 text-left hover:bg-[var(--theme-glass-bg-hover)] disabled:cursor-not-allowed disabled:opacity-60"
                  >
                    <ProviderLogo provider={provider} size={36} />
                    <span className="min-w-0 flex-1">
                      <span className="block text-sm font-semibold text-text-primary">
                        {provider === CUSTOM_PROVIDER ? CUSTOM_OFFER_LABEL : providerDisplayName(provider)}
                      </span>
                      <span className="block text-xs text-text-muted">{PROVIDER_DESCRIPTIONS[provider] ?? ""}</span>
                    </span>
                    {connecting === provider && <span className="text-xs text-text-secondary">Opening browser…</span>}
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>
      </Modal>
      <CustomConnectionDialog
        open={open && customOpen}
        onClose={() => setCustomOpen(false)}
        scope={scope}
        onCreated={() => {
          setCustomOpen(false);
          setSearch("");
          onConnected(CUSTOM_PROVIDER);
          onClose();
        }}
      />
    </>
  );
}
