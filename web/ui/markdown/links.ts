// Where a link in a reply may lead. Replies are written by an agent, so a link
// is outside input: only a path of this app navigates inside it, only a few
// schemes leave it, and everything else does nothing.

export type LinkTarget = { kind: "app"; path: string } | { kind: "external"; url: string } | { kind: "inert" };

const EXTERNAL_SCHEMES = new Set(["http:", "https:", "mailto:", "tel:"]);
/** The start of every address the URL parser takes without a base. */
const HAS_SCHEME = /^[a-z][a-z\d+.-]*:/i;

/**
 * The URL as a browser reads it: surrounding controls and spaces dropped, and
 * tabs and line breaks removed anywhere, so "/\t/evil" is seen as the "//evil"
 * it would become.
 */
function normalizeHref(href: string): string {
  return href.replace(/^[\u0000-\u0020]+|[\u0000-\u0020]+$/g, "").replace(/[\t\n\r]/g, "");
}

/** A path of this app: one leading "/", and neither "//" nor "/\" (those leave the origin). */
export function isAppPath(href: string): boolean {
  const normalized = normalizeHref(href);
  return normalized.startsWith("/") && normalized[1] !== "/" && normalized[1] !== "\\";
}

export function classifyLink(href: string | null | undefined): LinkTarget {
  if (typeof href !== "string") return { kind: "inert" };
  const normalized = normalizeHref(href);
  if (normalized === "") return { kind: "inert" };
  if (isAppPath(normalized)) return { kind: "app", path: normalized };
  // Without a scheme a link cannot parse: it is not given to the parser,
  // whose failure costs a thrown error for each of thousands of such links.
  if (!HAS_SCHEME.test(normalized)) return { kind: "inert" };
  let url: URL;
  try {
    url = new URL(normalized);
  } catch {
    // Relative links other than app paths have no meaning in a reply.
    return { kind: "inert" };
  }
  return EXTERNAL_SCHEMES.has(url.protocol) ? { kind: "external", url: url.href } : { kind: "inert" };
}

/** A URL that may be fetched or opened as a file: http or https only. */
export function safeWebUrl(href: string | null | undefined): string | null {
  if (typeof href !== "string") return null;
  try {
    const url = new URL(normalizeHref(href));
    return url.protocol === "http:" || url.protocol === "https:" ? url.href : null;
  } catch {
    return null;
  }
}
