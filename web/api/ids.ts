import { ulid } from "ulid";

export const ID_PREFIXES = {
  correlation: "cor",
} as const;

/** The prefix, an underscore and a fresh ULID drawn from the crypto random source. */
export function prefixedId(prefix: string): string {
  return `${prefix}_${ulid()}`;
}

export function createCorrelationId(): string {
  return prefixedId(ID_PREFIXES.correlation);
}
