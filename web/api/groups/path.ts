/**
 * Paths built from caller-supplied ids and file paths: request paths, and the
 * app's own addresses of a record's page.
 *
 * Ids arrive from routes, deep links and file names that agents write, so an
 * argument must never be able to steer a request to another endpoint, nor a
 * link to another page: every argument becomes exactly one encoded segment
 * (or, for a file path, a run of encoded segments), and a piece that a URL,
 * a server or a proxy would collapse ("", ".", "..") refuses the whole path
 * before anything is sent or opened.
 */

export type Route = { ok: true; path: string } | { ok: false; error: string };

/** A slash-separated file path whose separators are kept between encoded pieces. */
export class FilePath {
  constructor(readonly raw: string) {}
}

/** Marks an argument as a multi-segment file path rather than a single id. */
export function filePath(raw: string): FilePath {
  return new FilePath(raw);
}

export type PathArg = string | number | FilePath;

const COLLAPSING = new Set(["", ".", ".."]);

function refusal(piece: string): Route {
  return { ok: false, error: `Invalid path segment "${piece}"` };
}

/** Encodes one segment, or gives a refusal when it could change the route. */
function encodeSegment(piece: string): Route {
  if (COLLAPSING.has(piece)) return refusal(piece);
  try {
    return { ok: true, path: encodeURIComponent(piece) };
  } catch {
    // A lone surrogate cannot be encoded; it is no valid id either.
    return refusal(piece);
  }
}

/** Encodes a slash-separated path piece by piece, keeping the slashes. */
export function encodePath(raw: string): Route {
  const out: string[] = [];
  for (const piece of (raw ?? "").split("/")) {
    const encoded = encodeSegment(piece);
    if (!encoded.ok) return encoded;
    out.push(encoded.path);
  }
  return { ok: true, path: out.join("/") };
}

function encodeArg(arg: PathArg | null | undefined): Route {
  if (arg instanceof FilePath) return encodePath(arg.raw);
  return encodeSegment(arg == null ? "" : String(arg));
}

/**
 * Tagged template for request paths: the literal parts are taken as written,
 * every interpolated argument is encoded as above.
 */
export function path(literals: TemplateStringsArray, ...args: Array<PathArg | null | undefined>): Route {
  let out = literals[0];
  for (let i = 0; i < args.length; i++) {
    const encoded = encodeArg(args[i]);
    if (!encoded.ok) return encoded;
    out += encoded.path + literals[i + 1];
  }
  return { ok: true, path: out };
}

/** Joins built routes end to end; the first refusal wins. */
export function join(...routes: Route[]): Route {
  let out = "";
  for (const route of routes) {
    if (!route.ok) return route;
    out += route.path;
  }
  return { ok: true, path: out };
}
