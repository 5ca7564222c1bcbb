import { Badge, type BadgeVariant } from "./Badge";

const STATUS: Record<string, [string, BadgeVariant]> = {
  running: ["Running", "success"],
  active: ["Active", "success"],
  stopped: ["Stopped", "neutral"],
  pending: ["Pending", "info"],
  provisioning: ["Provisioning", "info"],
  starting: ["Starting", "info"],
  stopping: ["Stopping", "info"],
  rebooting: ["Rebooting", "info"],
  failing: ["Failing", "warning"],
  failed: ["Failed", "error"],
  billing_suspended: ["Suspended", "error"],
  deleted: ["Deleted", "neutral"],
};

export function agentStatusLabel(status: string): { label: string; variant: BadgeVariant } {
  const known = Object.hasOwn(STATUS, status) ? STATUS[status] : undefined;
  return known ? { label: known[0], variant: known[1] } : { label: status, variant: "neutral" };
}

export function AgentStatusBadge({ status, className }: { status: string; className?: string }) {
  const { label, variant } = agentStatusLabel(status);
  return (
    <Badge variant={variant} className={className}>
      {label}
    </Badge>
  );
}
