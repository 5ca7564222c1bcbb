import type { QueryKey } from "@tanstack/react-query";
import { useApiQuery, type Answer, type ApiResult } from "../api";

type Load = () => Promise<ApiResult<unknown>>;

/** A cached list under `queryKey`: the readable records of the answer. */
export function useRecordList<T>(queryKey: QueryKey, load: Load, answer: Answer<T[]>, enabled = true) {
  return useApiQuery({ queryKey, queryFn: load, answer, enabled });
}

/** A cached single record under `queryKey`; an unreadable one fails the query. */
export function useRecord<T>(queryKey: QueryKey, load: Load, answer: Answer<T>, enabled = true) {
  return useApiQuery({ queryKey, queryFn: load, answer, enabled });
}
