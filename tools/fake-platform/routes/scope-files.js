// Documents of the organisation, a team or a project: the knowledge documents
// with their revisions and the files shared with a team or project are one
// store. Bytes travel through presigned object-store URLs; seeded documents
// keep their text here and reach the object store when first downloaded.

import { ok, fail } from "../lib/router.js";
import { byteSize, daysAgo, newId, notFound, nowIso, withFilePath } from "./shared/records.js";
import { forEachScope } from "./shared/scopes.js";

const PAGE = 100;

function version(content, author, authorKind, days, message) {
  return { s3VersionId: newId("ver"), revisionId: newId("rev"), author, authorKind, createdAt: daysAgo(days), message, content, contentType: "text/markdown" };
}

function doc(filePath, versions) {
  return { filePath, fileName: filePath.split("/").pop(), versions };
}

function seedDocs() {
  return {
    org: [
      doc("handbook/onboarding.md", [version("# Onboarding\n\nWelcome to Zelm Labs. Your first week:\n\n1. Meet your team.\n2. Set up your agents.\n", "user_maya", "user", 30, "First draft")]),
      doc("handbook/engineering/code-review.md", [
        version("# Code review\n\n- Keep changes small.\n- Review within one working day.\n", "user_tom", "user", 18, "Review norms"),
        version("# Code review\n\n- Keep changes small.\n- Review within one working day.\n- Link the ticket in the description.\n\nSee the [style guide](https://zelm.example/style).\n", "agt_juniper3q", "agent", 6, "Ticket links"),
      ]),
      doc("brand/colours.txt", [version("Primary: #5B5BD6\nInk: #1C1C28\nPaper: #FAFAFC\n", "user_maya", "user", 25)]),
      doc("support/faq.jsonl", [version('{"q":"How do I reset my password?","a":"Use Account, then Security."}\n{"q":"Where are invoices?","a":"Billing, under Transactions."}\n', "agt_ledger9x", "agent", 9, "FAQ export")]),
      doc("policies/expenses.md", [
        version("# Expenses\n\nSubmit receipts within 30 days.\n", "user_maya", "user", 21, "Initial policy"),
        version("# Expenses\n\nSubmit receipts within 14 days.\nMeals up to $60 per day.\n", "agt_ledger9x", "agent", 4, "Shorter deadline, meal cap"),
      ]),
    ],
    "team:team_eng": [
      doc("runbooks/deploy.md", [version("# Deploy\n\n- Tag the release\n- Watch the dashboards for 30 minutes\n", "user_tom", "user", 12, "Runbook")]),
      doc("architecture.md", [version("# Architecture\n\nA native host with a web UI.\n", "agt_juniper3q", "agent", 8)]),
    ],
    "team:team_growth": [doc("campaigns/spring-launch.md", [version("# Spring launch\n\n| Channel | Owner |\n|---|---|\n| Newsletter | Priya |\n| Webinar | Sam |\n", "user_priya", "user", 7, "Channel owners")])],
    "project:proj_launch": [doc("plan.md", [version("# Launch plan\n\nGo-live is the first Monday of the month.\n", "user_priya", "user", 11, "Plan")])],
    "project:proj_desktop": [doc("specs/release-checklist.md", [version("# Release checklist\n\n- [ ] Sign the installer\n- [ ] Publish notes\n", "user_maya", "user", 5, "Checklist")])],
  };
}

/** A version whose bytes exist: seeded text, or an upload that reached the store. */
function stored(objects, v) {
  if (v.content !== undefined) return { size: byteSize(v.content) };
  const object = objects.get(v.key);
  return object ? { size: object.bytes.length } : null;
}

/** Normalises an upload's file name into a path inside the scope, or null when it is not one. */
function cleanPath(name) {
  const pieces = String(name ?? "").split("/").filter((p) => p !== "");
  if (pieces.length === 0 || pieces.some((p) => p === "." || p === "..")) return null;
  return pieces.join("/");
}

export function register(router, state) {
  state.define("scopeFiles", seedDocs, { empty: () => ({}) });
  const { objects } = state;

  const docsOf = (scopeKey) => {
    const all = state.get("scopeFiles");
    return (all[scopeKey] ??= []);
  };
  const objectKey = (scopeKey, filePath, v) => `scopes/${scopeKey}/${filePath}@${v.s3VersionId}`;
  const present = (d) => d.versions.filter((v) => stored(objects, v));
  const latest = (d) => present(d).at(-1);

  /** A download URL for one version, putting seeded text into the store first. */
  const downloadUrl = (scopeKey, d, v) => {
    v.key ??= objectKey(scopeKey, d.filePath, v);
    if (!objects.get(v.key) && v.content !== undefined) objects.put(v.key, v.content, v.contentType);
    return objects.presignDownload(v.key);
  };

  forEachScope(state, (prefix, wrap) => {
    const findDoc = (scopeKey, filePath) => docsOf(scopeKey).find((d) => d.filePath === filePath && latest(d));

    router.get(`${prefix}/files`, wrap((scopeKey, { query }) => {
      const files = docsOf(scopeKey)
        .filter((d) => latest(d))
        .map((d) => {
          const v = latest(d);
          return { filePath: d.filePath, fileName: d.fileName, size: stored(objects, v).size, updatedAt: v.createdAt, contentType: v.contentType };
        });
      const start = Number(query.get("cursor") ?? 0) || 0;
      const limit = Number(query.get("limit") ?? PAGE) || PAGE;
      return ok({ files: files.slice(start, start + limit), cursor: start + limit < files.length ? String(start + limit) : null });
    }));

    router.post(`${prefix}/files`, wrap((scopeKey, { body }) => {
      const filePath = cleanPath(body?.fileName);
      if (!filePath) return fail(400, "A valid fileName is required");
      let d = docsOf(scopeKey).find((x) => x.filePath === filePath);
      if (!d) docsOf(scopeKey).push((d = doc(filePath, [])));
      const contentType = body.contentType || "application/octet-stream";
      const v = { s3VersionId: newId("ver"), revisionId: newId("rev"), author: "user_maya", authorKind: "user", createdAt: nowIso(), message: body.message, contentType };
      v.key = objectKey(scopeKey, filePath, v);
      d.versions.push(v);
      const requiredHeaders = body.contentType ? { "Content-Type": body.contentType } : {};
      return ok({ uploadUrl: objects.presignUpload(v.key, { requiredHeaders }), requiredHeaders, filePath }, 201);
    }));

    router.get(`${prefix}/files/revisions`, wrap((scopeKey, { query }) => {
      const d = findDoc(scopeKey, query.get("filePath"));
      if (!d) return notFound("Document");
      const revisions = present(d)
        .map((v) => ({ revisionId: v.revisionId, s3VersionId: v.s3VersionId, author: v.author, authorKind: v.authorKind, createdAt: v.createdAt, byteSize: stored(objects, v).size, message: v.message }))
        .reverse();
      return ok({ revisions });
    }));

    router.get(`${prefix}/files/revisions/download`, wrap((scopeKey, { query }) => {
      const d = findDoc(scopeKey, query.get("filePath"));
      const v = d && present(d).find((x) => x.s3VersionId === query.get("versionId"));
      return v ? ok({ downloadUrl: downloadUrl(scopeKey, d, v) }) : notFound("Revision");
    }));

    router.post(`${prefix}/files/revisions/restore`, wrap((scopeKey, { body }) => {
      const d = findDoc(scopeKey, body?.filePath);
      const from = d && present(d).find((x) => x.s3VersionId === body.versionId);
      if (!from) return notFound("Revision");
      const bytes = from.content !== undefined ? from.content : objects.get(from.key).bytes;
      const v = { s3VersionId: newId("ver"), revisionId: newId("rev"), author: "user_maya", authorKind: "user", createdAt: nowIso(), message: `Restored ${from.s3VersionId}`, contentType: from.contentType };
      v.key = objectKey(scopeKey, d.filePath, v);
      objects.put(v.key, bytes, v.contentType);
      d.versions.push(v);
      return ok({ filePath: d.filePath, s3VersionId: v.s3VersionId });
    }));

    withFilePath(router, "GET", `${prefix}/files`, "", wrap((scopeKey, { filePath }) => {
      const d = findDoc(scopeKey, filePath);
      return d ? ok({ filePath, fileName: d.fileName, downloadUrl: downloadUrl(scopeKey, d, latest(d)) }) : notFound("File");
    }));

    withFilePath(router, "DELETE", `${prefix}/files`, "", wrap((scopeKey, { filePath }) => {
      const docs = docsOf(scopeKey);
      const index = docs.findIndex((d) => d.filePath === filePath);
      if (index < 0) return notFound("File");
      docs.splice(index, 1);
      return ok({ deleted: true });
    }));
  });
}
