import type { ApiClient, ApiResult } from "../client";
import { path } from "./path";
import { component } from "./query";
import { send } from "./send";

export interface BrowseFilter {
  category?: string;
  q?: string;
  sort?: string;
  tags?: string[];
  cursor?: string;
  limit?: number;
}

export type TemplateRecord = Record<string, unknown>;

/** The browse query: written by hand, with the tag list joined first and encoded as one value. */
export function buildQuery(filter: BrowseFilter = {}): string {
  const parts: string[] = [];
  if (filter.category) parts.push(`category=${component(filter.category)}`);
  if (filter.q) parts.push(`q=${component(filter.q)}`);
  if (filter.sort) parts.push(`sort=${filter.sort}`);
  if (filter.tags && filter.tags.length > 0) parts.push(`tags=${component(filter.tags.join(","))}`);
  if (filter.cursor) parts.push(`cursor=${component(filter.cursor)}`);
  if (filter.limit !== undefined && filter.limit !== null) parts.push(`limit=${filter.limit}`);
  return parts.length > 0 ? `?${parts.join("&")}` : "";
}

export class TemplatesApi {
  constructor(readonly client: ApiClient) {}

  listTemplates() {
    return send<unknown>(this.client, path`/templates/list`);
  }

  getTemplate(templateId: string) {
    return send<TemplateRecord>(this.client, path`/templates/${templateId}`);
  }

  createTemplate(input: Record<string, unknown>) {
    return send<unknown>(this.client, path`/templates/create`, { method: "POST", json: input });
  }

  updateTemplate(templateId: string, patch: Record<string, unknown>) {
    return send<unknown>(this.client, path`/templates/${templateId}`, { method: "PATCH", json: patch });
  }

  deleteTemplate(templateId: string) {
    return send<unknown>(this.client, path`/templates/${templateId}`, { method: "DELETE" });
  }

  getTemplateFiles(templateId: string, version?: number) {
    const query = version !== undefined && version !== null ? `?version=${version}` : "";
    return send<unknown>(this.client, path`/templates/${templateId}/files`, { query });
  }

  getTemplateVersions(templateId: string) {
    return send<unknown>(this.client, path`/templates/${templateId}/versions`);
  }

  browse(filter?: BrowseFilter) {
    return send<unknown>(this.client, path`/templates/browse`, { query: buildQuery(filter) });
  }

  async browseDetail(templateId: string): Promise<ApiResult<TemplateRecord & { liked?: boolean }>> {
    const result = await send<{ template?: TemplateRecord; liked?: boolean } | undefined>(
      this.client,
      path`/templates/browse/${templateId}`,
    );
    if (!result.ok) return result;
    // A body without data must not make the call throw.
    return { ok: true, data: { ...result.data?.template, liked: result.data?.liked } };
  }

  install(templateId: string, input: Record<string, unknown>) {
    return send<unknown>(this.client, path`/templates/${templateId}/install`, { method: "POST", json: input });
  }

  fork(templateId: string, input?: Record<string, unknown>) {
    return send<unknown>(this.client, path`/templates/${templateId}/fork`, { method: "POST", json: input });
  }

  publish(templateId: string) {
    return send<unknown>(this.client, path`/templates/${templateId}/publish`, { method: "POST" });
  }

  unpublish(templateId: string) {
    return send<unknown>(this.client, path`/templates/${templateId}/unpublish`, { method: "POST" });
  }

  like(templateId: string) {
    return send<unknown>(this.client, path`/templates/${templateId}/like`, { method: "POST" });
  }

  unlike(templateId: string) {
    return send<unknown>(this.client, path`/templates/${templateId}/like`, { method: "DELETE" });
  }

  getLikeStatus(templateId: string) {
    return send<unknown>(this.client, path`/templates/${templateId}/like`);
  }

  generatePersona(input: Record<string, unknown>) {
    return send<unknown>(this.client, path`/templates/generate`, { method: "POST", json: input });
  }

  getGenerationStatus(generationId: string) {
    return send<unknown>(this.client, path`/templates/generate/${generationId}`);
  }

  captureFromAgent(agentId: string, input: Record<string, unknown>) {
    return send<unknown>(this.client, path`/templates/from-agent/${agentId}`, { method: "POST", json: input });
  }
}
