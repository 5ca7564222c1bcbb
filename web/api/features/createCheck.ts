import { useCallback, useEffect, useRef, useSyncExternalStore } from "react";
import { useQueryClient, type QueryKey, type UseQueryResult } from "@tanstack/react-query";
import { TIMED_OUT } from "../client";
import type { ApiError, ApiResult } from "../result";
import { useFeaturesContext } from "./FeaturesContext";
import { pendingCreateKey, pendingCreates, type GiveUpReason, type GivenUpCreate } from "./pendingCreates";

export type { GiveUpReason, GivenUpCreate } from "./pendingCreates";

/** How a list's records are told apart and what a create names them. */
export interface RecordIdentity<T> {
  id: (record: T) => string;
  name: (record: T) => string;
}

/** `sent`: the name the create sent, as the platform stores it. */
export type CreateCheck<T> = { state: "none" } | (WhereItStands<T> & { reason: GiveUpReason; sent: string });

type WhereItStands<T> =
  /** The list is being read again until the record shows or the watch ends. */
  | { state: "checking" }
  /**
   * The list shows a record of the name that was not there before. Records
   * do not say who made them: it may be another's, so it is offered to the
   * user, never taken as the one created. `watching`: the create may still land.
   */
  | { state: "found"; record: T; name: string; watching: boolean }
  /** A read after the whole watch still lacks it, though the platform may yet make it. */
  | { state: "notSeen" }
  /** The last read failed, so whether it landed is not known. */
  | { state: "unknown"; error: string };

/** What the list of a given-up create's records has said so far. */
export interface ListSoFar<T> {
  data?: readonly T[];
  dataUpdatedAt: number;
  isError: boolean;
  isFetching: boolean;
  error: { message: string } | null;
}

/** A name as the platform stores it: trimmed, each run of white space one space. */
const storedName = (name: string) => name.trim().replace(/\s+/g, " ");

/**
 * Where a create given up on stands. A record may be it once the list holds
 * one of the name sent, as the platform stores names, whose id was not
 * listed before the create: a record of that name that was already there is
 * another one. It has not appeared only when a successful read asked for
 * after the watch's last tick lacks it.
 */
export function createCheckState<T>(givenUp: GivenUpCreate | null, list: ListSoFar<T>, identity: RecordIdentity<T>): CreateCheck<T> {
  if (!givenUp) return { state: "none" };
  return { ...whereItStands(givenUp, list, identity), reason: givenUp.reason, sent: storedName(givenUp.name) };
}

function whereItStands<T>(givenUp: GivenUpCreate, list: ListSoFar<T>, identity: RecordIdentity<T>): WhereItStands<T> {
  const ended = givenUp.lastReadAskedAt;
  const sent = storedName(givenUp.name);
  const found = list.data?.find((record) => storedName(identity.name(record)) === sent && !givenUp.before.has(identity.id(record)));
  if (found) return { state: "found", record: found, name: identity.name(found), watching: ended === null };
  if (ended === null || list.isFetching) return { state: "checking" };
  if (list.isError) return { state: "unknown", error: list.error?.message ?? "" };
  return list.dataUpdatedAt >= ended ? { state: "notSeen" } : { state: "checking" };
}

const LEFT = "The dialog was closed before the platform answered";

const withArticle = (noun: string) => (/^[aeiou]/i.test(noun) ? `An ${noun}` : `A ${noun}`);

/** What a create dialog says about a create given up on; null when there is none. */
export function createCheckText(check: CreateCheck<unknown>, noun: string): string | null {
  if (check.state === "none") return null;
  const givenUp = check.reason === "left" ? LEFT : TIMED_OUT;
  const named = `the ${noun} named ${check.sent}`;
  switch (check.state) {
    case "checking":
      return `${givenUp}. It may still be making ${named}: checking whether it was made before you can create it again…`;
    case "found":
      return `${withArticle(noun)} named ${check.name} now exists. It may be the one you created.`;
    case "notSeen":
      return `${givenUp}, and ${named} has not appeared. You can create it again.`;
    case "unknown":
      return `${givenUp}, and whether ${named} was made could not be checked: ${check.error}`;
    default:
      return null;
  }
}

/**
 * Whether what the check says is a failure, shown as an alert: the create
 * did not appear, or whether it did could not be read. While it is checked,
 * and once a record of its name shows, it is a status.
 */
export const createCheckFailed = (check: CreateCheck<unknown>) => check.state === "notSeen" || check.state === "unknown";

/** Whether Create may be pressed: never while a create given up on may still land. */
export const createOffered = (check: CreateCheck<unknown>) =>
  check.state === "none" || check.state === "notSeen" || (check.state === "found" && !check.watching);

/**
 * Keeps a create that timed out from being made twice. Before the create,
 * `listed` gives the ids the list holds (reading it first when it has not
 * loaded); after a time-out, `watch` has what the create changes read again
 * for the while it may still land (see `watchUnsettledWrite`), and `check`
 * says whether a record of its name appeared. `list` is the one whose query
 * key is `level`, and must be on screen, so that it is among what the watch
 * reads again.
 *
 * The create is remembered for the signed-in user, the organisation and
 * `level`, not by the component: any dialog opened there meanwhile, or
 * after the page was loaded again, sees it (see `pendingCreates`), and
 * `clear` forgets it for all of them.
 */
export function useCreateCheck<T>(list: UseQueryResult<T[], ApiError>, changes: readonly QueryKey[], identity: RecordIdentity<T>, level: QueryKey) {
  const queryClient = useQueryClient();
  const { userId, orgId } = useFeaturesContext();
  const place = { userId: userId ?? null, orgId, level };
  const key = pendingCreateKey(place);
  const givenUp = useSyncExternalStore(pendingCreates.subscribe, () => pendingCreates.get(key));
  const latest = useRef({ list, changes, identity, place, key });
  useEffect(() => {
    latest.current = { list, changes, identity, place, key };
  });
  // A create an earlier page gave up on is watched again here, for what is left of its watch.
  useEffect(() => pendingCreates.resume(queryClient, key, latest.current.changes), [queryClient, key]);

  const listed = useCallback(async (): Promise<ApiResult<ReadonlySet<string>>> => {
    const { list, identity } = latest.current;
    let records = list.data;
    if (!records) {
      const read = await list.refetch();
      if (!read.data) return { ok: false, error: read.error?.message || "The list could not be read." };
      records = read.data;
    }
    return { ok: true, data: new Set(records.map(identity.id)) };
  }, []);

  const watch = useCallback(
    (name: string, before: ReadonlySet<string>, reason: GiveUpReason = "timedOut") => {
      const { place, changes } = latest.current;
      pendingCreates.watch(queryClient, place, changes, { reason, name, before });
    },
    [queryClient],
  );

  const clear = useCallback(() => pendingCreates.clear(latest.current.key), []);
  const retry = useCallback(() => latest.current.list.refetch(), []);

  // Each field is read on every render: the query re-renders only for the fields read, and a
  // last read that brings the same records back changes only when it was made.
  const soFar: ListSoFar<T> = {
    data: list.data,
    dataUpdatedAt: list.dataUpdatedAt,
    isError: list.isError,
    isFetching: list.isFetching,
    error: list.error,
  };
  return { check: createCheckState(givenUp, soFar, identity), listed, watch, clear, retry };
}
