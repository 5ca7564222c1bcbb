// What teams and projects share: a tree of parents and a member list, with
// the same records and rules for both.

import { ok, fail } from "../../lib/router.js";
import { nowIso } from "./records.js";

const MEMBER_TYPES = ["agent", "human"];
const ROLES = ["member", "admin"];

/**
 * Registers list, add, remove and role change under `base` (a pattern ending
 * in the owner's id param). `membersOf(ctx)` gives the owner's list, or null
 * when the owner does not exist.
 */
export function registerMembers(router, base, what, membersOf) {
  const withMembers = (handler) => (ctx) => {
    const members = membersOf(ctx);
    return members ? handler(members, ctx) : fail(404, `${what} not found`);
  };

  router.get(`${base}/members`, withMembers((members) => ok({ members })));

  router.post(`${base}/members`, withMembers((members, { body }) => {
    if (!body?.memberId) return fail(400, "memberId is required");
    if (!MEMBER_TYPES.includes(body.memberType)) return fail(400, "memberType must be agent or human");
    if (members.some((m) => m.memberId === body.memberId)) return fail(409, "Already a member");
    const member = { memberId: body.memberId, memberType: body.memberType, role: ROLES.includes(body.role) ? body.role : "member", addedAt: nowIso() };
    members.push(member);
    return ok(member, 201);
  }));

  router.delete(`${base}/members/:memberId`, withMembers((members, { params }) => {
    const index = members.findIndex((m) => m.memberId === params.memberId);
    if (index < 0) return fail(404, "Member not found");
    members.splice(index, 1);
    return ok({ removed: true });
  }));

  router.patch(`${base}/members/:memberId`, withMembers((members, { params, body }) => {
    const member = members.find((m) => m.memberId === params.memberId);
    if (!member) return fail(404, "Member not found");
    if (!ROLES.includes(body?.role)) return fail(400, "role must be member or admin");
    member.role = body.role;
    return ok(member);
  }));
}

/** The chain of parents of a record, outermost first. */
function ancestorsOf(records, idKey, parentKey, id) {
  const chain = [];
  const seen = new Set();
  let current = records.find((r) => r[idKey] === id);
  while (current?.[parentKey] && !seen.has(current[parentKey])) {
    seen.add(current[parentKey]);
    current = records.find((r) => r[idKey] === current[parentKey]);
    if (current) chain.unshift({ [idKey]: current[idKey], name: current.name });
  }
  return chain;
}

/** The ids of a record and every record below it. */
export function subtreeIds(records, idKey, parentKey, id) {
  const ids = new Set([id]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const r of records) {
      if (r[parentKey] && ids.has(r[parentKey]) && !ids.has(r[idKey])) {
        ids.add(r[idKey]);
        grew = true;
      }
    }
  }
  return ids;
}

/**
 * Registers `base`/ancestors and `base`/reparent for records kept in a flat
 * list with a parent id. `withRecord` wraps a handler of (record, ctx) and
 * answers 404 for an unknown id; `view` shapes a record for the answer.
 */
export function registerTree(router, { base, what, idKey, parentKey, records, withRecord, view }) {
  router.get(`${base}/ancestors`, withRecord((r) => ok({ ancestors: ancestorsOf(records(), idKey, parentKey, r[idKey]) })));

  router.post(`${base}/reparent`, withRecord((r, { body }) => {
    const parent = body?.[parentKey] ?? null;
    const valid =
      !parent ||
      (records().some((x) => x[idKey] === parent) &&
        parent !== r[idKey] &&
        !ancestorsOf(records(), idKey, parentKey, parent).some((a) => a[idKey] === r[idKey]));
    if (!valid) return fail(400, `Invalid parent ${what}`);
    r[parentKey] = parent;
    return ok(view(r));
  }));
}
