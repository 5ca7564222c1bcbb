// Agent templates as the wizard reads them from the platform's listings.
import { formatShortDate } from "./entitlement";

export interface AgentTemplate {
  templateKey: string;
  name?: string | null;
  description?: string | null;
  category?: string | null;
  tags?: string[] | null;
  agentConfig?: { avatarUrl?: string | null; defaultAgentName?: string | null; voiceId?: string | null } | null;
  authorName?: string | null;
  installCount?: number | null;
  likeCount?: number | null;
  latestVersion?: number | string | null;
  updatedAt?: string | null;
  personaFiles?: string[] | null;
}

export interface TemplatePage {
  templates: AgentTemplate[];
  cursor: string | null;
}

/** A listing answer, `{templates, cursor}`, with records lacking a key left out. */
export function parseTemplatePage(data: unknown): TemplatePage {
  const body = typeof data === "object" && data !== null ? (data as Record<string, unknown>) : {};
  const list = Array.isArray(body.templates) ? body.templates : Array.isArray(data) ? data : [];
  const templates = list.filter(
    (t): t is AgentTemplate =>
      typeof t === "object" && t !== null && typeof (t as AgentTemplate).templateKey === "string",
  );
  const cursor = typeof body.cursor === "string" && body.cursor !== "" ? body.cursor : null;
  return { templates, cursor };
}

export function templateTitle(template: Pick<AgentTemplate, "name" | "templateKey">): string {
  return template.name || template.templateKey;
}

const countText = (n: number, word: string) => `${n} ${word}${n === 1 ? "" : "s"}`;

/** The preview's meta line, part by part; parts the template lacks are left out. */
export function templateMetaParts(template: AgentTemplate, locale?: string): string[] {
  const parts: string[] = [];
  if (template.authorName) parts.push(`by ${template.authorName}`);
  if (typeof template.installCount === "number" && template.installCount > 0)
    parts.push(countText(template.installCount, "install"));
  if (typeof template.likeCount === "number" && template.likeCount > 0) parts.push(countText(template.likeCount, "like"));
  if (template.latestVersion !== null && template.latestVersion !== undefined && template.latestVersion !== "")
    parts.push(`v${template.latestVersion}`);
  const updated = template.updatedAt ? formatShortDate(template.updatedAt, locale) : "";
  if (updated) parts.push("Updated " + updated);
  return parts;
}

/** "Installs as" only says something when the agent's name differs from the template's. */
export function installsAs(template: AgentTemplate): string | null {
  const name = template.agentConfig?.defaultAgentName;
  return name && name !== template.name ? name : null;
}

export function capitalise(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}
