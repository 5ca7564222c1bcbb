import { useEffect, useState } from "react";
import { Check, ChevronRight, Copy } from "lucide-react";
import type { Agent } from "../../api";
import { Card, cn, IconButton, readDate } from "../../ui";
import { formatLastSeen } from "../presence";
import { AgentInfoRow } from "./AgentInfoRow";

const COPIED_MS = 2000;

function CopyIdButton({ agentId }: { agentId: string }) {
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);
  const copy = () => {
    void navigator.clipboard?.writeText(agentId).then(
      () => setCopied(true),
      () => undefined,
    );
  };
  return (
    <IconButton size="sm" aria-label="Copy agent ID" onClick={copy}>
      {copied ? <Check size={12} aria-hidden="true" /> : <Copy size={12} aria-hidden="true" />}
    </IconButton>
  );
}

function formatDate(iso: string | undefined): string {
  return readDate(iso)?.toLocaleDateString() ?? "—";
}

export function TechnicalDetails({ agent }: { agent: Agent }) {
  const [open, setOpen] = useState(false);
  const managed = agent.hostingType === "managed";
  return (
    <section className="flex flex-col gap-2">
      <button
        type="button"
        aria-expanded={open}
        onClick={() => setOpen((o) => !o)}
        className="flex items-center gap-1 text-xs font-semibold tracking-wide text-text-muted uppercase"
      >
        <ChevronRight size={14} aria-hidden="true" className={cn("transition-transform", open && "rotate-90")} />
        Technical details
      </button>
      {open && (
        <Card padding="p-3">
          <dl>
            <AgentInfoRow label="Agent ID" value={agent.agentId} truncate action={<CopyIdButton agentId={agent.agentId} />} />
            <AgentInfoRow label="Hosting" value={managed ? "Managed" : "Self-hosted"} />
            {agent.runtime && <AgentInfoRow label="Runtime" value={agent.runtime} />}
            {managed && agent.instanceSpec?.type && <AgentInfoRow label="Instance" value={agent.instanceSpec.type} />}
            {agent.cliVersion && <AgentInfoRow label="CLI Version" value={agent.cliVersion} />}
            {agent.templateKey && <AgentInfoRow label="Template" value={agent.templateKey} />}
            <AgentInfoRow label="Created" value={formatDate(agent.createdAt)} />
            <AgentInfoRow label="Updated" value={agent.updatedAt ? formatLastSeen(agent.updatedAt) : "—"} />
          </dl>
        </Card>
      )}
    </section>
  );
}
