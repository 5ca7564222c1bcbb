import { useState, type ComponentType, type ReactNode } from "react";
import { useAgentIntegrations, useMemoryStats, useRoleAssignments, useSecrets, type Agent } from "../../api";
import { Button, Modal, unsavedEdits } from "../../ui";
import { useAgentResourceViews, type AgentResourceViews } from "./resourceViews";
import { countInstalledIntegrations, isIntegrationActive } from "./rules";

type ResourceKind = keyof AgentResourceViews;

function withCount(title: string, n: number): string {
  return n > 0 ? `${title} (${n})` : title;
}

function ResourceRow({ title, text, button, onOpen }: { title: string; text: string; button: string; onOpen?: () => void }) {
  return (
    <div className="flex items-center justify-between gap-2 py-2">
      <div className="min-w-0">
        <h3 className="text-sm font-medium text-text-primary">{title}</h3>
        <p className="truncate text-xs text-text-muted">{text}</p>
      </div>
      {onOpen && (
        <Button size="sm" variant="secondary" onClick={onOpen} aria-label={`${button} ${title.replace(/ \(\d+\)$/, "")}`}>
          {button}
        </Button>
      )}
    </div>
  );
}

function ResourceDialog<P extends object>({
  open,
  onClose,
  title,
  subtitle,
  locked,
  view: View,
  props,
}: {
  open: boolean;
  onClose: () => void;
  title: string;
  subtitle: ReactNode;
  locked: boolean;
  view: ComponentType<P> | undefined;
  props: P;
}) {
  if (!View) return null;
  return (
    <Modal
      open={open}
      onClose={() => !locked && void unsavedEdits.confirmLeave().then((leave) => leave && onClose())}
      title={title}
      subtitle={subtitle}
      size="xl"
    >
      {open && <View {...props} />}
    </Modal>
  );
}

export function ResourceRows({ agent, online }: { agent: Agent; online: boolean }) {
  const views = useAgentResourceViews();
  const [openKind, setOpenKind] = useState<ResourceKind | null>(null);
  const [saving, setSaving] = useState({ files: false, secrets: false });
  const agentId = agent.agentId;

  const integrations = useAgentIntegrations(agentId, { includeInherited: true });
  const installs = integrations.data;
  const memoryActive = isIntegrationActive(installs, "memory");
  const memory = useMemoryStats(memoryActive ? agentId : undefined);
  const secrets = useSecrets("agent", agentId);
  const assignments = useRoleAssignments("agent", agentId);

  const integrationCount = countInstalledIntegrations(installs, agent.includedIntegrations);
  const secretCount = secrets.data?.length ?? 0;
  const assignmentCount = assignments.data?.length ?? 0;
  const stats = memory.data as { vectorCount?: number; tripleCount?: number } | undefined;
  const memoryText = !memoryActive
    ? "Memory integration not active"
    : stats
      ? `${stats.vectorCount ?? 0} memories · ${stats.tripleCount ?? 0} facts`
      : "Browse and search memories";

  const opener = (kind: ResourceKind) => (views[kind] ? () => setOpenKind(kind) : undefined);
  const close = () => setOpenKind(null);
  const savingChange = (kind: "files" | "secrets") => (value: boolean) => setSaving((s) => ({ ...s, [kind]: value }));

  return (
    <div className="flex flex-col divide-y divide-border">
      <ResourceRow
        title={withCount("Integrations", integrationCount)}
        text={integrationCount > 0 ? `${integrationCount} installed` : "No integrations installed"}
        button="Manage"
        onOpen={opener("integrations")}
      />
      <ResourceRow
        title="Files"
        text={isIntegrationActive(installs, "sync") ? "Browse and edit synced files" : "Sync integration not active"}
        button="Browse"
        onOpen={opener("files")}
      />
      <ResourceRow
        title={withCount("Secrets", secretCount)}
        text={secretCount > 0 ? `${secretCount} stored` : "No secrets stored"}
        button="Manage"
        onOpen={opener("secrets")}
      />
      <ResourceRow title="Memory" text={memoryText} button="View" onOpen={opener("memory")} />
      <ResourceRow
        title={withCount("Access", assignmentCount)}
        text={
          assignmentCount > 0
            ? `${assignmentCount} ${assignmentCount === 1 ? "assignment" : "assignments"}`
            : "No members or roles assigned"
        }
        button="Manage"
        onOpen={opener("access")}
      />

      <ResourceDialog
        open={openKind === "integrations"}
        onClose={close}
        title="Integrations"
        subtitle={`Manage integrations for ${agent.name}.`}
        locked={false}
        view={views.integrations}
        props={{ agentId, runtime: agent.runtime, agentOnline: online, includedIntegrations: agent.includedIntegrations }}
      />
      <ResourceDialog
        open={openKind === "files"}
        onClose={close}
        title="Files"
        subtitle={`Browse and edit ${agent.name}’s files.`}
        locked={saving.files}
        view={views.files}
        props={{ agentId, onSavingChange: savingChange("files") }}
      />
      <ResourceDialog
        open={openKind === "secrets"}
        onClose={close}
        title="Secrets"
        subtitle={`Manage secrets for ${agent.name}.`}
        locked={saving.secrets}
        view={views.secrets}
        props={{ agentId, onSavingChange: savingChange("secrets") }}
      />
      <ResourceDialog
        open={openKind === "memory"}
        onClose={close}
        title="Memory"
        subtitle={`Browse and search ${agent.name}’s memories.`}
        locked={false}
        view={views.memory}
        props={{ agentId }}
      />
      <ResourceDialog
        open={openKind === "access"}
        onClose={close}
        title="Access"
        subtitle={`Manage members and roles for ${agent.name}.`}
        locked={false}
        view={views.access}
        props={{ agentId }}
      />
    </div>
  );
}
