import type { QueryKey } from "@tanstack/react-query";
import type { z } from "zod";
import { useApiQuery, type ApiResult } from "../api";
import { listResult, recordResult } from "./records";

type Load = () => Promise<ApiResult<unknown>>;

/** A cached list under `queryKey`: the readable records of the answer's `field`. */
export function useRecordList<T>(queryKey: QueryKey, load: Load, schema: z.ZodType<T>, field: string, enabled = true) {
  return useApiQuery({ queryKey, queryFn: async () => listResult(await load(), schema, field), enabled });
}

/** A cached single record under `queryKey`; an unreadable one fails the query with `unreadable`. */
export function useRecord<T>(queryKey: QueryKey, load: Load, schema: z.ZodType<T>, unreadable: string, enabled = true) {
  return useApiQuery({ queryKey, queryFn: async () => recordResult(await load(), schema, unreadable), enabled });
}
