import type { QueryKey } from "@tanstack/react-query";
import { CREATED_LIST_STALE_MS, useApiQuery, type Answer, type ApiResult } from "../api";

type Load = () => Promise<ApiResult<unknown>>;

/** A cached list under `queryKey`: the readable records of the answer. */
export function useRecordList<T>(queryKey: QueryKey, load: Load, answer: Answer<T[]>, enabled = true) {
  return useApiQuery({ queryKey, queryFn: load, answer, enabled });
}

/** A level of teams or projects, which creates add to: read again whenever it is shown (see `CREATED_LIST_STALE_MS`). */
export function useLevelList<T>(queryKey: QueryKey, load: Load, answer: Answer<T[]>) {
  return useApiQuery({ queryKey, queryFn: load, answer, staleTime: CREATED_LIST_STALE_MS });
}

/** A cached single record under `queryKey`; an unreadable one fails the query. */
export function useRecord<T>(queryKey: QueryKey, load: Load, answer: Answer<T>, enabled = true) {
  return useApiQuery({ queryKey, queryFn: load, answer, enabled });
}
