// What a bearer says about who calls: the stand-in's session tokens are
// unsigned JWTs naming the user (`sub`) and the active organisation (`org_id`);
// any other non-empty bearer is accepted and names neither.

/** The claims of a stand-in session token; null for any other token. */
function tokenClaims(token) {
  const payload = typeof token === "string" ? token.split(".")[1] : undefined;
  if (!payload) return null;
  try {
    const claims = JSON.parse(Buffer.from(payload, "base64url").toString("utf8"));
    return claims && typeof claims === "object" ? claims : null;
  } catch {
    return null;
  }
}

/** The active organisation a bearer names; null otherwise. */
export function tokenOrgId(token) {
  const orgId = tokenClaims(token)?.org_id;
  return typeof orgId === "string" && orgId ? orgId : null;
}

/** The user a bearer names: the `sub` claim; null otherwise. */
export function tokenSubject(token) {
  const sub = tokenClaims(token)?.sub;
  return typeof sub === "string" ? sub : null;
}

/**
 * The workspaces the seed describes: Ada's personal one and her two
 * organisations. They share one set of records, as every test written
 * against the seed expects.
 */
const SEEDED = new Set(["user:user_ada", "org:org_acme", "org:org_initech"]);

/**
 * The workspace whose records a bearer reaches: its organisation, else its
 * user's personal workspace. null is the seeded one, which a bearer naming
 * neither reaches too.
 */
export function workspaceOf(token) {
  const orgId = tokenOrgId(token);
  const user = tokenSubject(token);
  const key = orgId ? `org:${orgId}` : user ? `user:${user}` : null;
  return key === null || SEEDED.has(key) ? null : key;
}
