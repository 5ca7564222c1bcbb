// What the pages read of the platform's team and project answers. Each record
// is checked on arrival: a list drops the records it cannot read instead of
// failing the whole screen, a single record that cannot be read fails its query.
import { z } from "zod";
import type { ApiResult } from "../api";

const text = z.string();
const optionalText = z.string().nullish();
const count = z.number().int().nonnegative().nullish();

export const TeamRecord = z.object({
  teamId: text.min(1),
  name: text,
  description: optionalText,
  memberCount: count,
  subTeamCount: count,
  createdAt: optionalText,
});
export type TeamRecord = z.infer<typeof TeamRecord>;

export const ProjectRecord = z.object({
  projectId: text.min(1),
  name: text,
  description: optionalText,
  status: text,
  memberCount: count,
  teamCount: count,
  subProjectCount: count,
  createdAt: optionalText,
});
export type ProjectRecord = z.infer<typeof ProjectRecord>;

export const MemberRecord = z.object({ memberId: text.min(1), memberType: text, role: text.nullish() });
export type MemberRecord = z.infer<typeof MemberRecord>;

export const TeamAncestor = z.object({ teamId: text.min(1), name: text });
export type TeamAncestor = z.infer<typeof TeamAncestor>;

export const ProjectAncestor = z.object({ projectId: text.min(1), name: text });
export type ProjectAncestor = z.infer<typeof ProjectAncestor>;

export const ProjectAssignment = z.object({ projectId: text.min(1), assignedAt: optionalText });
export type ProjectAssignment = z.infer<typeof ProjectAssignment>;

export const TeamAssignment = z.object({ teamId: text.min(1), assignedAt: optionalText });
export type TeamAssignment = z.infer<typeof TeamAssignment>;

export const GoalRecord = z.object({ goalId: text.min(1), title: text, description: optionalText, status: text });
export type GoalRecord = z.infer<typeof GoalRecord>;

export const SharedFile = z.object({ fileName: text, filePath: text.min(1), size: z.number().nonnegative().nullish() });
export type SharedFile = z.infer<typeof SharedFile>;

/** The readable records of `data[field]`; a missing list reads as empty. */
export function readList<T>(schema: z.ZodType<T>, data: unknown, field: string): T[] {
  const items = data && typeof data === "object" ? (data as Record<string, unknown>)[field] : undefined;
  if (!Array.isArray(items)) return [];
  return items.flatMap((item) => {
    const parsed = schema.safeParse(item);
    return parsed.success ? [parsed.data] : [];
  });
}

/** A list answer turned into its readable records. */
export function listResult<T>(result: ApiResult<unknown>, schema: z.ZodType<T>, field: string): ApiResult<T[]> {
  return result.ok ? { ok: true, data: readList(schema, result.data, field) } : result;
}

/** A single-record answer, failing with `unreadable` when the record cannot be read. */
export function recordResult<T>(result: ApiResult<unknown>, schema: z.ZodType<T>, unreadable: string): ApiResult<T> {
  if (!result.ok) return result;
  const parsed = schema.safeParse(result.data);
  return parsed.success ? { ok: true, data: parsed.data } : { ok: false, error: unreadable };
}
