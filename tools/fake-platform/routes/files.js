// An agent's synchronised workspace files with their versions. Archived files
// (GLACIER_IR) come back without inline text, as the real store does.

import { createHash } from "node:crypto";
import { ok, fail } from "../lib/router.js";
import { byteSize, daysAgo, newId, notFound, nowIso, withFilePath } from "./shared/records.js";

/** Files larger than this are handed out as a download URL instead of inline text. */
const INLINE_LIMIT = 256 * 1024;

function hash(text) {
  return createHash("sha256").update(text).digest("hex").slice(0, 32);
}

function file(filePath, content, days, storageClass = "STANDARD") {
  const modified = daysAgo(days);
  return { filePath, content, modified, storageClass, versions: [{ versionId: newId("fv"), lastModified: modified, size: byteSize(content) }] };
}

function seedFiles() {
  return {
    agt_atlas7k2m: [
      file("SOUL.md", "# Soul\n\nCurious, careful, cites sources.\n", 40),
      file("notes/todo.md", "# Todo\n\n- [ ] Summarise the Q3 market report\n- [x] Draft competitor table\n", 1),
      file("notes/sources.jsonl", '{"url":"https://example.org/a","title":"Report A"}\n{"url":"https://example.org/b","title":"Report B"}\n', 2),
      file("archive/2025-brief.md", "# 2025 brief\n", 200, "GLACIER_IR"),
    ],
    agt_juniper3q: [file("config/settings.json", '{\n  "theme": "dark"\n}\n', 5), file("README.md", "# Juniper\n", 30)],
    agt_ledger9x: [],
  };
}

export function register(router, state) {
  state.define("agentFiles", seedFiles, { empty: () => ({}) });

  const filesOf = (agentId) => state.get("agentFiles")[agentId];
  const entry = (f) => ({ filePath: f.filePath, size: byteSize(f.content), modified: f.modified, contentHash: hash(f.content), storageClass: f.storageClass });
  const withFiles = (handler) => (ctx) => {
    const files = filesOf(ctx.params.agentId);
    return files ? handler(files, ctx) : notFound("Agent");
  };
  const withFile = (handler) => withFiles((files, ctx) => {
    const found = files.find((f) => f.filePath === ctx.filePath);
    return found ? handler(found, ctx) : notFound("File");
  });

  router.get("/sync/agents/:agentId/files", withFiles((files, { query }) => {
    const prefix = query.get("prefix") ?? "";
    const storageClass = query.get("storageClass");
    const list = files.filter((f) => f.filePath.startsWith(prefix) && (!storageClass || f.storageClass === storageClass));
    return ok({ files: list.map(entry) });
  }));

  withFilePath(router, "GET", "/sync/agents/:agentId/files", "", withFile((f, { params }) => {
    if (f.storageClass === "GLACIER_IR") return ok({ ...entry(f) });
    if (byteSize(f.content) > INLINE_LIMIT) {
      const key = `agent-files/${params.agentId}/${f.filePath}`;
      state.objects.put(key, f.content, "text/plain");
      return ok({ ...entry(f), presignedUrl: state.objects.presignDownload(key) });
    }
    return ok({ ...entry(f), content: f.content });
  }));

  withFilePath(router, "GET", "/sync/agents/:agentId/files", "/versions", withFile((f) =>
    ok({ versions: [...f.versions].reverse().map((v, i) => ({ ...v, isLatest: i === 0 })) }),
  ));

  // The body is the file's own text; it is read raw because a JSON file's text would otherwise be parsed.
  withFilePath(router, "PUT", "/sync/agents/:agentId/files", "", withFiles((files, { filePath, rawBody }) => {
    const content = rawBody.toString("utf8");
    let found = files.find((f) => f.filePath === filePath);
    if (found?.storageClass === "GLACIER_IR") return fail(409, "Archived files cannot be edited");
    if (!found) files.push((found = { filePath, content, modified: nowIso(), storageClass: "STANDARD", versions: [] }));
    Object.assign(found, { content, modified: nowIso() });
    found.versions.push({ versionId: newId("fv"), lastModified: found.modified, size: byteSize(content) });
    return ok(entry(found));
  }));
}
