import { useState } from "react";
import { Package } from "lucide-react";
import {
  REGISTRY_HIDDEN_INTEGRATION_IDS,
  useAgentIntegrations,
  useInstallIntegration,
  useIntegrationRegistry,
  useReinstallIntegration,
  useRemoveIntegration,
  useUpdateIntegration,
} from "../../api";
import { openExternalUrl } from "../../native";
import { Button, Card, Modal, Skeleton, Tooltip, useOnePress, errorText, ErrorMessage } from "../../ui";
import { getDashboardUrl } from "../../config";
import { agentDashboardUrl } from "../resources/rules";
import { IntegrationCatalogCard } from "./IntegrationCatalogCard";
import { IntegrationConfigForm } from "./IntegrationConfigForm";
import {
  availableEntries,
  configToFormValues,
  formValuesToConfig,
  installedEntries,
  integrationDisplayState,
  isInstallStale,
  isNewerVersion,
  toggleSelection,
  type CatalogueEntry,
  type ConfigField,
  type FormValues,
  type InstalledIntegration,
} from "./integrationRules";
import { InstalledIntegrationRow } from "./InstalledIntegrationRow";

export interface AgentIntegrationsTabProps {
  agentId: string;
  runtime?: string | null;
  agentOnline: boolean;
  includedIntegrations?: readonly string[];
}

type DialogState = { entry: CatalogueEntry; mode: "install" | "configure" } | null;


/** One change at a time per integration; `work` reports its own failure. */
function useBusyIds() {
  const [busy, setBusy] = useState<ReadonlySet<string>>(new Set());
  const press = useOnePress();
  const run = (id: string, work: () => Promise<void>) =>
    press(async () => {
      setBusy((ids) => new Set(ids).add(id));
      try {
        await work();
      } finally {
        setBusy((ids) => {
          const next = new Set(ids);
          next.delete(id);
          return next;
        });
      }
    }, id);
  return [busy, run] as const;
}

function Pulsing({ children }: { children: string }) {
  return <span className="animate-pulse text-xs text-text-secondary">{children}</span>;
}

/** The agent's integrations with their live state, and the catalogue to add more. */
export function AgentIntegrationsTab({ agentId, runtime, agentOnline, includedIntegrations = [] }: AgentIntegrationsTabProps) {
  const installs = useAgentIntegrations(agentId, { includeInherited: true });
  const registry = useIntegrationRegistry();
  const install = useInstallIntegration(agentId);
  const update = useUpdateIntegration(agentId);
  const remove = useRemoveIntegration(agentId);
  const reinstall = useReinstallIntegration(agentId);
  const [busy, runBusy] = useBusyIds();
  const [dialog, setDialog] = useState<DialogState>(null);
  const [values, setValues] = useState<FormValues>({});
  const [dialogError, setDialogError] = useState<string | null>(null);
  const [removing, setRemoving] = useState<string | null>(null);
  const [removeError, setRemoveError] = useState<string | null>(null);
  const [reinstallError, setReinstallError] = useState<string | null>(null);

  if (installs.isPending || registry.isPending) {
    return (
      <div role="status" aria-label="Loading integrations" className="flex flex-col gap-3">
        <Skeleton height="h-16" />
        <Skeleton height="h-16" />
        <Skeleton height="h-40" />
      </div>
    );
  }

  const entries = (registry.data ?? []) as CatalogueEntry[];
  const installed = (installs.data ?? []) as InstalledIntegration[];
  const entryOf = (id: string) => entries.find((e) => e.id === id);
  const schemaOf = (entry: CatalogueEntry): ConfigField[] => (Array.isArray(entry.config_schema) ? entry.config_schema : []);

  const openInstall = (entry: CatalogueEntry) => {
    setDialogError(null);
    setValues(configToFormValues(schemaOf(entry)));
    setDialog({ entry, mode: "install" });
  };
  const openConfigure = (item: InstalledIntegration) => {
    const entry = entryOf(item.integrationId);
    if (!entry) return;
    setDialogError(null);
    setValues(configToFormValues(schemaOf(entry), item.config));
    setDialog({ entry, mode: "configure" });
  };
  const closeDialog = () => {
    if (dialog && busy.has(dialog.entry.id)) return;
    setDialog(null);
  };

  const submit = () => {
    if (!dialog) return;
    const { entry, mode } = dialog;
    const config = formValuesToConfig(schemaOf(entry), values);
    runBusy(entry.id, async () => {
      setDialogError(null);
      try {
        await (mode === "install"
          ? install.mutateAsync({ integrationId: entry.id, version: entry.latest, config })
          : update.mutateAsync({ integrationId: entry.id, config }));
        setDialog(null);
        setValues({});
      } catch (thrown) {
        setDialogError(errorText(thrown, "The integration could not be saved."));
      }
    });
  };

  const doReinstall = (id: string) =>
    runBusy(id, async () => {
      setReinstallError(null);
      try {
        await reinstall.mutateAsync(id);
      } catch (thrown) {
        setReinstallError(errorText(thrown, "The integration could not be reinstalled."));
      }
    });

  const confirmRemove = () => {
    if (!removing) return;
    const id = removing;
    runBusy(id, async () => {
      setRemoveError(null);
      try {
        await remove.mutateAsync(id);
        setRemoving(null);
      } catch (thrown) {
        setRemoveError(errorText(thrown, "The integration could not be removed."));
      }
    });
  };

  const openDashboard = () => {
    openExternalUrl(agentDashboardUrl(getDashboardUrl(), agentId, "integrations")).catch((thrown: unknown) =>
      setDialogError(errorText(thrown, "Could not open the dashboard.")),
    );
  };

  const rows = installedEntries(installed);
  const available = availableEntries(entries, REGISTRY_HIDDEN_INTEGRATION_IDS, runtime);
  const isInstalled = (id: string) => installed.some((i) => i.integrationId === id && i.desiredStatus === "active");
  const dialogBusy = dialog ? busy.has(dialog.entry.id) : false;
  const dialogSchema = dialog ? schemaOf(dialog.entry) : [];

  const actionsFor = (item: InstalledIntegration, state: ReturnType<typeof integrationDisplayState>, updateAvailable: boolean) => {
    const id = item.integrationId;
    const isBusy = busy.has(id);
    const entry = entryOf(id);
    const reinstallButton = (label: string, variant: "primary" | "secondary") => (
      <Button key={label} size="sm" variant={variant} loading={isBusy} onClick={() => doReinstall(id)}>
        {label}
      </Button>
    );
    const actions = [];
    if (state === "error") actions.push(reinstallButton("Reinstall", "secondary"));
    if (state === "active") {
      if (entry && schemaOf(entry).length > 0) {
        actions.push(
          <Button key="configure" size="sm" variant="secondary" onClick={() => openConfigure(item)}>
            Configure
          </Button>,
        );
      }
      actions.push(updateAvailable ? reinstallButton("Upgrade to latest", "primary") : reinstallButton("Reinstall", "secondary"));
    }
    if (state === "installing") actions.push(<Pulsing key="pulse">Installing…</Pulsing>);
    if (state === "removing") actions.push(<Pulsing key="pulse">Removing…</Pulsing>);
    if (state === "pending_agent") actions.push(<Pulsing key="pulse">Waiting for agent…</Pulsing>);
    if (state === "installing" && isInstallStale(item.updatedAt)) {
      actions.push(
        <Button key="stale" size="sm" variant="ghost" loading={isBusy} onClick={() => doReinstall(id)}>
          Reinstall
        </Button>,
      );
    }
    if (state === "active" || state === "error" || state === "installing" || state === "pending_agent") {
      actions.push(
        includedIntegrations.includes(id) ? (
          <Tooltip key="included" content="Included with your managed plan">
            <span tabIndex={0} className="text-xs text-text-secondary">🔒 Included</span>
          </Tooltip>
        ) : (
          <Button key="remove" size="sm" variant="danger" loading={isBusy} onClick={() => { setRemoveError(null); setRemoving(id); }}>
            Remove
          </Button>
        ),
      );
    }
    return actions;
  };

  return (
    <div className="flex flex-col gap-8">
      {!agentOnline && (
        <div role="note" className="rounded-lg border border-amber-500/40 bg-[var(--theme-warning-soft)] p-3 text-sm">
          <p className="font-medium text-warning">Agent is offline</p>
          <p className="text-text-secondary">Integration changes apply when the agent reconnects.</p>
        </div>
      )}

      <section aria-labelledby="installed-integrations" className="flex flex-col gap-3">
        <h3 id="installed-integrations" className="text-base font-semibold text-text-primary">
          Installed integrations
        </h3>
        {reinstallError && (
          <ErrorMessage>
            {reinstallError}
          </ErrorMessage>
        )}
        {installs.isError && (
          <ErrorMessage>
            {installs.error.message}
          </ErrorMessage>
        )}
        {rows.length === 0 && !installs.isError ? (
          <Card className="flex flex-col items-center gap-1 py-8 text-center">
            <Package size={28} aria-hidden="true" className="text-text-muted" />
            <p className="font-medium text-text-primary">No integrations installed yet</p>
            <p className="text-sm text-text-secondary">Browse the catalogue below to get started.</p>
          </Card>
        ) : (
          <ul className="flex flex-col gap-2">
            {rows.map((item, index) => {
              const entry = entryOf(item.integrationId);
              const state = integrationDisplayState(item, agentOnline);
              const updateAvailable = isNewerVersion(entry?.latest, item.version);
              const detail = state === "pending_agent" ? "Will install when agent connects" : state === "error" ? item.errorMessage : null;
              return (
                <InstalledIntegrationRow
                  key={`${item.integrationId}:${index}`}
                  name={entry?.name ?? item.integrationId}
                  iconSrc={entry?.icon}
                  version={item.version}
                  latestVersion={entry?.latest}
                  updateAvailable={updateAvailable}
                  status={state}
                  detail={detail}
                  actions={actionsFor(item, state, updateAvailable)}
                  index={index}
                />
              );
            })}
          </ul>
        )}
      </section>

      <section aria-labelledby="available-integrations" className="flex flex-col gap-3">
        <h3 id="available-integrations" className="text-base font-semibold text-text-primary">
          Available integrations
        </h3>
        {registry.isError ? (
          <ErrorMessage>
            {registry.error.message}
          </ErrorMessage>
        ) : available.length === 0 ? (
          <p className="text-sm text-text-secondary">No integrations in the registry yet.</p>
        ) : (
          <div role="list" className="grid grid-cols-1 gap-3 sm:grid-cols-2 lg:grid-cols-3">
            {available.map((entry, index) => (
              <IntegrationCatalogCard
                key={entry.id}
                entry={entry}
                installed={isInstalled(entry.id)}
                installDisabled={busy.has(entry.id)}
                onView={() => openInstall(entry)}
                onInstall={() => openInstall(entry)}
                index={index}
              />
            ))}
          </div>
        )}
      </section>

      <Modal
        open={dialog !== null}
        onClose={closeDialog}
        size="lg"
        title={dialog ? `${dialog.mode === "install" ? "Install " : "Configure "}${dialog.entry.name}` : undefined}
        subtitle={dialog?.mode === "install" ? dialog.entry.description : undefined}
        footer={
          dialog && (
            <>
              <Button variant="secondary" disabled={dialogBusy} onClick={closeDialog}>
                Cancel
              </Button>
              <Button loading={dialogBusy} onClick={submit}>
                {dialog.mode === "install" ? "Install" : "Save changes"}
              </Button>
            </>
          )
        }
      >
        {dialog && (
          <div className="flex flex-col gap-4">
            {dialogSchema.length === 0 ? (
              <p className="text-sm text-text-secondary">This integration has no configuration. Install it to add it to your agent.</p>
            ) : (
              <IntegrationConfigForm
                fields={dialogSchema}
                values={values}
                onChange={(key, text) => setValues((v) => ({ ...v, [key]: text }))}
                onMultiSelectToggle={(key, option) => setValues((v) => ({ ...v, [key]: toggleSelection(v[key], option) }))}
                renderOAuthField={(field) => (
                  <div className="flex flex-col gap-2 rounded-lg border border-border p-3">
                    <p className="text-sm font-medium text-text-primary">{field.label || field.key}</p>
                    <p className="text-xs text-text-secondary">{field.description || "This connection is set up from the dashboard."}</p>
                    <div>
                      <Button size="sm" variant="secondary" onClick={openDashboard}>
                        Connect from dashboard
                      </Button>
                    </div>
                  </div>
                )}
              />
            )}
            {dialogError && (
              <ErrorMessage>
                {dialogError}
              </ErrorMessage>
            )}
          </div>
        )}
      </Modal>

      <Modal
        open={removing !== null}
        onClose={() => removing && !busy.has(removing) && setRemoving(null)}
        size="sm"
        title={removing ? `Remove ${removing}?` : undefined}
        footer={
          removing && (
            <>
              <Button variant="secondary" disabled={busy.has(removing)} onClick={() => setRemoving(null)}>
                Cancel
              </Button>
              <Button variant="danger" loading={busy.has(removing)} onClick={confirmRemove}>
                Remove
              </Button>
            </>
          )
        }
      >
        {removing && (
          <div className="flex flex-col gap-3">
            <p className="text-sm text-text-secondary">
              This uninstalls the <strong className="text-text-primary">{removing}</strong> integration. Any active functionality stops once the agent processes the change.
            </p>
            {removeError && (
              <ErrorMessage>
                {removeError}
              </ErrorMessage>
            )}
          </div>
        )}
      </Modal>
    </div>
  );
}
