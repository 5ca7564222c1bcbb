// Small helpers shared by the REST route modules: ids, times, lookups and
// routes whose tail is a "/"-separated file path.

import { randomBytes } from "node:crypto";
import { fail } from "../../lib/router.js";

/** A new id in the platform's style: a prefix, an underscore and random base-32 text. */
export function newId(prefix) {
  const alphabet = "0123456789abcdefghjkmnpqrstvwxyz";
  const bytes = randomBytes(12);
  let text = "";
  for (const byte of bytes) text += alphabet[byte % 32];
  return `${prefix}_${text}`;
}

/** An ISO time `days` (and optionally hours) before now, for seeds that look lived-in. */
export function daysAgo(days, hours = 0) {
  return new Date(Date.now() - (days * 24 + hours) * 3600 * 1000).toISOString();
}

export function nowIso() {
  return new Date().toISOString();
}

/** A record's name as the platform stores it: trimmed, each run of white space one space. */
export function storedName(name) {
  return String(name).trim().replace(/\s+/g, " ");
}

export function notFound(what) {
  return fail(404, `${what} not found`);
}

/** Deepest file path a tail route accepts. */
const MAX_DEPTH = 8;

/**
 * Registers `head` + "/" + a file path of 1 to 8 segments + `suffix`. The
 * handler sees the path, its segments decoded and joined with "/", as
 * `ctx.filePath`. Literal routes of the same length still win.
 */
export function withFilePath(router, method, head, suffix, handler) {
  for (let depth = 1; depth <= MAX_DEPTH; depth++) {
    const names = Array.from({ length: depth }, (_, i) => `p${i}`);
    const pattern = `${head}/${names.map((n) => `:${n}`).join("/")}${suffix}`;
    router.add(method, pattern, (ctx) => handler({ ...ctx, filePath: names.map((n) => ctx.params[n]).join("/") }));
  }
}

/** Byte length of a text as UTF-8. */
export function byteSize(text) {
  return Buffer.byteLength(text, "utf8");
}

/** Copies only the listed members that the body carries. */
export function pick(body, keys) {
  const out = {};
  for (const key of keys) if (body && body[key] !== undefined) out[key] = body[key];
  return out;
}
