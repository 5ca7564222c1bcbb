// Pure helpers of code blocks.

import { isValidElement, type ReactNode } from "react";

/** The text of rendered children: strings and numbers as they are, lists joined, elements by their children. */
export function flattenText(node: ReactNode): string {
  if (node === null || node === undefined || typeof node === "boolean") return "";
  if (typeof node === "string" || typeof node === "number" || typeof node === "bigint") return String(node);
  if (Array.isArray(node)) return node.map(flattenText).join("");
  if (isValidElement<{ children?: ReactNode }>(node)) return flattenText(node.props.children);
  return "";
}

/**
 * Work of highlighting code, in the units of the formatting budget:
 * tokenising it, and rendering and laying out its tokens.
 */
export const highlightWork = (code: string) => code.length * 4;

export const COLLAPSE_MIN_LENGTH = 500;

/** The summary of a large JSON value shown closed, or null when the code stays open. */
export function collapsedJsonSummary(code: string): string | null {
  if (code.length < COLLAPSE_MIN_LENGTH) return null;
  let value: unknown;
  try {
    value = JSON.parse(code.trim());
  } catch {
    return null;
  }
  if (Array.isArray(value)) return `Array (${value.length} items)`;
  if (value && typeof value === "object") return `Object (${Object.keys(value).length} keys)`;
  return null;
}
