/**
 * Query strings. Most queries are form-encoded (a space travels as "+"); a few
 * endpoints expect a single value encoded as a URI component (a space as "%20"),
 * which `component` gives.
 */

export type QueryValue = string | number | boolean | null | undefined;

/**
 * Form-encodes the keys in the order given, leaving out those whose value is
 * absent (undefined or null). `bare` keeps the "?" even when no key is left.
 */
export function query(params: Record<string, QueryValue>, options: { bare?: boolean } = {}): string {
  const form = new URLSearchParams();
  for (const [key, value] of Object.entries(params)) {
    if (value === undefined || value === null) continue;
    form.append(key, String(value));
  }
  const text = form.toString();
  return text || options.bare ? `?${text}` : "";
}

/** The usual optional query: a key is sent only when its value is present and not empty, zero or false. */
export function optionalQuery(params: Record<string, QueryValue>): string {
  const kept: Record<string, QueryValue> = {};
  for (const [key, value] of Object.entries(params)) kept[key] = value ? value : undefined;
  return query(kept);
}

/** Flag keys of an optional query: sent as "true" when set. */
export function flag(value: unknown): "true" | undefined {
  return value ? "true" : undefined;
}

/** Percent-encodes one query value as a URI component. */
export function component(value: string | number): string {
  // encodeURIComponent throws on a lone surrogate; replace it the way form encoding does.
  const text = String(value).replace(
    /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g,
    "\uFFFD",
  );
  return encodeURIComponent(text);
}
