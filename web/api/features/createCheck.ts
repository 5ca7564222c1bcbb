import { useCallback, useEffect, useRef, useState } from "react";
import { useQueryClient, type QueryKey, type UseQueryResult } from "@tanstack/react-query";
import { TIMED_OUT } from "../client";
import type { ApiError, ApiResult } from "../result";
import { watchUnsettledWrite } from "./unsettledWrites";

/** How a list's records are told apart and what a create names them. */
export interface RecordIdentity<T> {
  id: (record: T) => string;
  name: (record: T) => string;
}

/**
 * A create that timed out: the name it sent, the ids listed just before it,
 * and, once the watch is over, when its last read was asked for.
 */
export interface GivenUpCreate {
  name: string;
  before: ReadonlySet<string>;
  lastReadAskedAt: number | null;
}

export type CreateCheck<T> =
  | { state: "none" }
  /** The list is being read again until the record shows or the watch ends. */
  | { state: "checking" }
  /** The list shows a record of the name that was not there before: the create landed. */
  | { state: "made"; record: T }
  /** A read after the whole watch still lacks it: creating again makes no second one. */
  | { state: "notMade" }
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

/**
 * Where a create given up on stands. It landed once the list holds a record
 * of the name sent whose id was not listed before the create: a record of
 * that name that was already there is another one. It is known not to have
 * landed only by a successful read asked for after the watch's last tick.
 */
export function createCheckState<T>(givenUp: GivenUpCreate | null, list: ListSoFar<T>, identity: RecordIdentity<T>): CreateCheck<T> {
  if (!givenUp) return { state: "none" };
  const made = list.data?.find((record) => identity.name(record) === givenUp.name && !givenUp.before.has(identity.id(record)));
  if (made) return { state: "made", record: made };
  const ended = givenUp.lastReadAskedAt;
  if (ended === null || list.isFetching) return { state: "checking" };
  if (list.isError) return { state: "unknown", error: list.error?.message ?? "" };
  return list.dataUpdatedAt >= ended ? { state: "notMade" } : { state: "checking" };
}

/** What a create dialog says about a create given up on; null when there is none. */
export function createCheckText(check: CreateCheck<unknown>, noun: string): string | null {
  switch (check.state) {
    case "checking":
      return `${TIMED_OUT}. It may still be making the ${noun}: checking whether it was made before you can create it again…`;
    case "notMade":
      return `${TIMED_OUT}, and the ${noun} was not made. You can create it again.`;
    case "unknown":
      return `${TIMED_OUT}, and whether the ${noun} was made could not be checked: ${check.error}`;
    default:
      return null;
  }
}

/** Whether Create may be pressed: never while a create given up on may still land. */
export const createOffered = (check: CreateCheck<unknown>) => check.state === "none" || check.state === "notMade";

/**
 * Keeps a create that timed out from being made twice. Before the create,
 * `listed` gives the ids the list holds (reading it first when it has not
 * loaded); after a time-out, `watch` has what the create changes read again
 * for the while it may still land (see `watchUnsettledWrite`), and `check`
 * says whether the record appeared. `list` must be on screen, so that it is
 * among what the watch reads again.
 */
export function useCreateCheck<T>(list: UseQueryResult<T[], ApiError>, changes: readonly QueryKey[], identity: RecordIdentity<T>) {
  const queryClient = useQueryClient();
  const [givenUp, setGivenUp] = useState<GivenUpCreate | null>(null);
  const latest = useRef({ list, changes, identity });
  const mounted = useRef(false);
  useEffect(() => {
    latest.current = { list, changes, identity };
  });
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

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
    (name: string, before: ReadonlySet<string>) => {
      const entry: GivenUpCreate = { name, before, lastReadAskedAt: null };
      setGivenUp(entry);
      void watchUnsettledWrite(queryClient, latest.current.changes).then((askedAt) => {
        if (mounted.current) setGivenUp((current) => (current === entry ? { ...entry, lastReadAskedAt: askedAt } : current));
      });
    },
    [queryClient],
  );

  const clear = useCallback(() => setGivenUp(null), []);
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
