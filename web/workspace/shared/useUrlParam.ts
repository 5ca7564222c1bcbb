import { useCallback } from "react";
import { useSearchParams } from "react-router";
import { activeTab, withParam } from "../urlState";

/**
 * One query parameter as state. Setting it pushes a history entry unless
 * `replace` is asked for; other parameters are kept.
 */
export function useUrlParam(name: string): [string | undefined, (value: string | undefined, replace?: boolean) => void] {
  const [params, setParams] = useSearchParams();
  const set = useCallback(
    (value: string | undefined, replace = false) => setParams((current) => withParam(current, name, value), { replace }),
    [name, setParams],
  );
  return [params.get(name) || undefined, set];
}

/** The `tab` parameter: the default tab is never written, and a change replaces the history entry. */
export function useTabParam<Key extends string>(keys: readonly Key[], fallback: Key): [Key, (key: string) => void] {
  const [value, setValue] = useUrlParam("tab");
  const select = useCallback((key: string) => setValue(key === fallback ? undefined : key, true), [fallback, setValue]);
  return [activeTab(value ?? null, keys, fallback), select];
}
