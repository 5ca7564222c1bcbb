// The one way a platform answer enters the query cache: read through the
// schema of what the screen uses. The same schema reads the persisted copy
// back, so an answer that could not be read on arrival cannot come back from
// disk either.
import { z } from "zod";
import type { ApiResult } from "../result";

export interface Answer<T> {
  /** Stored beside the cached data, so a restored entry finds its schema again. */
  readonly name: string;
  /** What the cache holds for this query. */
  readonly schema: z.ZodType<T>;
  /** The part of the answer's data the cache holds (its list member, say). */
  readonly pick: (data: unknown) => unknown;
  /** The query's error when the answer does not read. */
  readonly unreadable: string;
}

const answers = new Map<string, Answer<unknown>>();

export function defineAnswer<T>(
  name: string,
  schema: z.ZodType<T>,
  unreadable: string,
  pick: (data: unknown) => unknown = (data) => data,
): Answer<T> {
  const answer: Answer<T> = { name, schema, pick, unreadable };
  answers.set(name, answer as Answer<unknown>);
  return answer;
}

export function answerNamed(name: unknown): Answer<unknown> | undefined {
  return typeof name === "string" ? answers.get(name) : undefined;
}

/**
 * Why a value did not read: the text of a check that names its own failure
 * (only `answerForId` adds such checks), else the answer's general text.
 */
function failure(answer: Answer<unknown>, error: z.ZodError): string {
  const named = error.issues.find((issue) => issue.code === "custom");
  return named?.message ?? answer.unreadable;
}

/** A successful answer read into what the cache holds; one that does not read becomes a failure. */
export function readAnswer<T>(answer: Answer<T>, result: ApiResult<unknown>): ApiResult<T> {
  if (!result.ok) return result;
  const parsed = answer.schema.safeParse(answer.pick(result.data));
  return parsed.success ? { ok: true, data: parsed.data } : { ok: false, error: failure(answer as Answer<unknown>, parsed.error) };
}

/**
 * `answer` as the page of the record `id` reads it: a record that names
 * another id fails like one that does not read, so the page never shows it
 * nor acts on it as its own. A missing record (null) still reads as none.
 * It keeps the answer's name, so the persisted copy, written only once this
 * check passed, is read back through the answer itself.
 */
export function answerForId<T>(answer: Answer<T>, id: string, idOf: (record: NonNullable<T>) => unknown, noun: string): Answer<T> {
  const message = `The platform sent another ${noun} than the one asked for.`;
  const schema = answer.schema.refine((record) => record === null || record === undefined || idOf(record) === id, { message });
  return { ...answer, schema };
}

/** A cached value read again (the persisted copy); null when it does not read. */
export function readCached<T>(answer: Answer<T>, value: unknown): { value: T } | null {
  const parsed = answer.schema.safeParse(value);
  return parsed.success ? { value: parsed.data } : null;
}

/** The member `field` of an answer's data. */
export const member = (field: string) => (data: unknown) =>
  data !== null && typeof data === "object" ? (data as Record<string, unknown>)[field] : undefined;

/**
 * A list that keeps the records that read and drops the others. A missing
 * list is an empty one (the platform leaves empty lists out); anything else
 * that is not a list does not read.
 */
export function readableList<T>(item: z.ZodType<T>): z.ZodType<T[]> {
  return z.preprocess((value) => value ?? [], z.array(z.unknown())).transform((items) =>
    items.flatMap((entry) => {
      const parsed = item.safeParse(entry);
      return parsed.success ? [parsed.data] : [];
    }),
  ) as unknown as z.ZodType<T[]>;
}

/** A list answer: `field` of the data (the data itself when null), its unreadable records dropped. */
export function defineListAnswer<T>(name: string, item: z.ZodType<T>, field: string | null, noun: string): Answer<T[]> {
  return defineAnswer(name, readableList(item), `The platform sent a list of ${noun} this app cannot read.`, field === null ? undefined : member(field));
}

/** A single-record answer: one that does not read fails its query. */
export function defineRecordAnswer<T>(name: string, schema: z.ZodType<T>, noun: string, pick?: (data: unknown) => unknown): Answer<T> {
  return defineAnswer(name, schema, `The platform sent ${noun} this app cannot read.`, pick);
}
