// Decisions of the agent page that need no React: which life-cycle actions a
// status allows, who may manage the agent, and what an avatar file must be.
import type { Agent, IntegrationInstall } from "../../api";

export type LifecycleAction = "start" | "stop" | "reboot";

export const LIFECYCLE_LABELS: Record<LifecycleAction, string> = { start: "Start", stop: "Stop", reboot: "Restart" };

/** The life-cycle buttons a managed agent shows in its status; self-hosted agents run themselves. */
export function lifecycleActions(agent: Pick<Agent, "hostingType" | "status">): LifecycleAction[] {
  if (agent.hostingType !== "managed") return [];
  switch (agent.status) {
    case "stopped":
    case "failed":
    case "billing_suspended":
      return ["start"];
    case "running":
    case "failing":
      return ["stop", "reboot"];
    default:
      return [];
  }
}

export function isCardDeclineReason(reason: string | null | undefined): boolean {
  if (!reason) return false;
  const lower = reason.toLowerCase();
  return lower.includes("payment_declined") || lower.includes("declined") || lower.includes("card");
}

/**
 * Null stands for a permissions call that failed: the platform still checks
 * every change, so the page lets the user try.
 */
export function canManageAgent(permissions: readonly string[] | null | undefined, agentId: string): boolean {
  if (permissions === undefined) return false;
  if (permissions === null) return true;
  const granted = new Set(["all:manage", "agent:manage", `agent:${agentId}:agent:manage`, `agent:${agentId}:all:manage`]);
  return permissions.some((p) => granted.has(p.startsWith("org:") ? p.slice(4) : p));
}

export const AVATAR_MAX_BYTES = 5 * 1024 * 1024;
const AVATAR_TYPES = ["image/png", "image/jpeg", "image/webp"];

/** The message that refuses a chosen avatar file, or null when it may be uploaded. */
export function avatarFileError(file: Pick<File, "type" | "size">): string | null {
  if (!AVATAR_TYPES.includes(file.type)) return "Please choose a PNG, JPEG, or WebP image.";
  if (file.size > AVATAR_MAX_BYTES) return "Image must be 5 MB or smaller.";
  return null;
}

/** Installed integrations as the panel counts them: wanted active, or still up or going away. */
export function countInstalledIntegrations(
  installs: readonly IntegrationInstall[] | undefined,
  included: readonly string[] | null | undefined,
): number {
  if (!installs) return included?.length ?? 0;
  return installs.filter((i) => i.desiredStatus === "active" || i.actualStatus === "active" || i.actualStatus === "removing").length;
}

export function isIntegrationActive(installs: readonly IntegrationInstall[] | undefined, integrationId: string): boolean {
  return Boolean(installs?.some((i) => i.integrationId === integrationId && i.desiredStatus === "active" && i.actualStatus === "active"));
}

/** A rename that changes nothing sends nothing. */
export function renameTarget(draft: string, current: string): string | null {
  const name = draft.trim();
  return name === "" || name === current ? null : name;
}
