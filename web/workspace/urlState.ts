// Navigation state of the team and project pages lives in the query string:
// the tree level, the status filter and the tab.

/** A copy of `params` with `name` set to `value`, or without it when the value is absent or empty. */
export function withParam(params: URLSearchParams, name: string, value: string | undefined): URLSearchParams {
  const next = new URLSearchParams(params);
  if (value) next.set(name, value);
  else next.delete(name);
  return next;
}

/** The tab a `tab` parameter names when it is one of `keys`, else the default. */
export function activeTab<Key extends string>(value: string | null, keys: readonly Key[], fallback: Key): Key {
  return keys.find((key) => key === value) ?? fallback;
}
