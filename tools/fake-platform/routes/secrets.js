// Secrets with typed fields at a scope, and their change history. Encrypted
// values never leave the stand-in, as on the platform.

import { ok, fail } from "../lib/router.js";
import { daysAgo, newId, notFound, nowIso, pick } from "./shared/records.js";

const SENSITIVITIES = ["plaintext", "encrypted"];

function seedSecrets() {
  const field = (key, sensitivity, value, format = "text") => ({ key, sensitivity, format, value });
  const secret = (secretId, secretName, category, fields, extra = {}) => ({
    secretId, secretName, category, description: null, tags: [], fields, history: [], ...extra,
  });
  return {
    "agent:agt_atlas7k2m": [
      secret("sec_github0001", "github-prod", "api_key", [field("token", "encrypted", "ghp_seeded"), field("user", "plaintext", "atlas-bot")], {
        description: "Bot token for the research repos",
        tags: ["prod"],
        history: [
          { changelogVersion: 1, timestamp: daysAgo(20), action: "created", changedBy: { kind: "user", id: "user_maya" } },
          { changelogVersion: 2, timestamp: daysAgo(2), action: "field_set", fieldKey: "token", changedBy: { kind: "user", id: "user_maya" }, reason: "Rotation" },
        ],
      }),
      secret("sec_db00000002", "analytics-db", "database", [
        field("host", "plaintext", "db.internal.zelm.example", "url"),
        field("port", "plaintext", "5432", "number"),
        field("password", "encrypted", "seeded"),
      ]),
    ],
  };
}

/** What the platform shows of a secret: encrypted values withheld. */
function aggregate(s) {
  return {
    ...pick(s, ["secretId", "secretName", "category", "description", "tags"]),
    fields: s.fields.map((f) => (f.sensitivity === "encrypted" ? pick(f, ["key", "sensitivity", "format"]) : pick(f, ["key", "sensitivity", "format", "value"]))),
  };
}

function summary(s) {
  return { ...pick(s, ["secretId", "secretName", "category", "description", "tags"]), fieldKeys: s.fields.map((f) => f.key) };
}

function validField(body) {
  if (!body?.key || typeof body.key !== "string") return "Every field needs a key";
  if (!SENSITIVITIES.includes(body.sensitivity)) return "sensitivity must be plaintext or encrypted";
  return null;
}

export function register(router, state) {
  state.define("secrets", seedSecrets, { empty: () => ({}) });

  const secretsOf = ({ scope, scopeId }) => (state.get("secrets")[`${scope}:${scopeId}`] ??= []);
  const withSecret = (handler) => (ctx) => {
    const found = secretsOf(ctx.params).find((s) => s.secretId === ctx.params.secretId);
    return found ? handler(found, ctx) : notFound("Secret");
  };
  const record = (s, action, fieldKey) =>
    s.history.push({ changelogVersion: s.history.length + 1, timestamp: nowIso(), action, ...(fieldKey ? { fieldKey } : {}), changedBy: { kind: "user", id: "user_maya" } });

  router.get("/secrets/:scope/:scopeId", ({ params, query }) => {
    const category = query.get("category");
    const tag = query.get("tag");
    const fieldKey = query.get("fieldKey");
    const list = secretsOf(params).filter(
      (s) => (!category || s.category === category) && (!tag || s.tags.includes(tag)) && (!fieldKey || s.fields.some((f) => f.key === fieldKey)),
    );
    return ok({ secrets: list.map(summary) });
  });

  router.post("/secrets/:scope/:scopeId", ({ params, body }) => {
    if (!body?.secretName || !String(body.secretName).trim()) return fail(400, "secretName is required");
    const fields = Array.isArray(body.fields) ? body.fields : [];
    const problem = fields.map(validField).find(Boolean);
    if (problem) return fail(400, problem);
    const s = {
      secretId: newId("sec"), secretName: String(body.secretName), category: body.category ?? "other", description: body.description ?? null,
      tags: Array.isArray(body.tags) ? body.tags : [], fields: fields.map((f) => pick(f, ["key", "sensitivity", "format", "value"])), history: [],
    };
    record(s, "created");
    secretsOf(params).push(s);
    return ok(summary(s), 201);
  });

  router.get("/secrets/:scope/:scopeId/:secretId", withSecret((s) => ok(aggregate(s))));

  router.patch("/secrets/:scope/:scopeId/:secretId", withSecret((s, { body }) => {
    Object.assign(s, pick(body, ["secretName", "description", "tags", "category"]));
    record(s, "metadata_updated");
    return ok(summary(s));
  }));

  router.post("/secrets/:scope/:scopeId/:secretId/fields", withSecret((s, { body }) => {
    const problem = validField(body);
    if (problem) return fail(400, problem);
    const next = pick(body, ["key", "sensitivity", "format", "value"]);
    const index = s.fields.findIndex((f) => f.key === next.key);
    if (index < 0) s.fields.push(next);
    else s.fields[index] = next;
    record(s, "field_set", next.key);
    return ok(aggregate(s));
  }));

  router.delete("/secrets/:scope/:scopeId/:secretId/fields/:fieldKey", withSecret((s, { params }) => {
    const index = s.fields.findIndex((f) => f.key === params.fieldKey);
    if (index < 0) return notFound("Field");
    s.fields.splice(index, 1);
    record(s, "field_removed", params.fieldKey);
    return ok(aggregate(s));
  }));

  router.get("/secrets/:scope/:scopeId/:secretId/history", withSecret((s, { query }) => {
    const limit = Number(query.get("limit") ?? 50) || 50;
    const entries = [...s.history].reverse();
    const start = Number(query.get("cursor") ?? 0) || 0;
    return ok({ entries: entries.slice(start, start + limit), cursor: start + limit < entries.length ? String(start + limit) : null });
  }));
}
