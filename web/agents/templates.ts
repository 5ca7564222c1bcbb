// Agent templates as the wizard reads them from the platform's listings.
import { z } from "zod";
import { numeric } from "../api";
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

const optionalText = z.string().nullish();
const TemplateSchema = z.looseObject({
  templateKey: z.string(),
  name: optionalText,
  description: optionalText,
  category: optionalText,
  tags: z.array(z.string()).nullish(),
  agentConfig: z
    .looseObject({ avatarUrl: optionalText, defaultAgentName: optionalText, voiceId: optionalText })
    .nullish(),
  authorName: optionalText,
  installCount: numeric.nullish(),
  likeCount: numeric.nullish(),
  latestVersion: z.union([z.number(), z.string()]).nullish(),
  updatedAt: optionalText,
  personaFiles: z.array(z.string()).nullish(),
});

/** A listing answer, `{templates, cursor}`, with the records that do not read left out. */
export function parseTemplatePage(data: unknown): TemplatePage {
  const body = typeof data === "object" && data !== null ? (data as Record<string, unknown>) : {};
  const list: unknown[] = Array.isArray(body.templates) ? body.templates : Array.isArray(data) ? data : [];
  const templates = list.flatMap((entry) => {
    const parsed = TemplateSchema.safeParse(entry);
    return parsed.success ? [parsed.data as AgentTemplate] : [];
  });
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
