import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, waitFor } from "@testing-library/react";
import type { QueryKey } from "@tanstack/react-query";
import type { ApiResult } from "../result";
import { installFetchBackedXhr } from "../testing/xhrDoubles";
import { installRecordingFetch, textResponse } from "../testing/recordingFetch";
import { expectMutation, fakeApi, featureHarness, okResult, type MutationCase } from "../testing/featureHooks";
import { knowledgeKeys, teamsKeys } from "./keys";
import { shouldPersistQuery } from "../query/persistence";
import {
  DOCS_UNFINISHED,
  MAX_DOC_PAGES,
  useDeleteKnowledgeDoc,
  useKnowledgeDocContent,
  useKnowledgeDocs,
  useKnowledgeRevisions,
  useLoadKnowledgeRevision,
  useRestoreKnowledgeRevision,
  useSaveKnowledgeDoc,
  useUploadKnowledgeDoc,
} from "./knowledgeDocHooks";

const STORE = "https://store.example/scopes/org/notes/plan.md?X-Signature=abc";
const docs = knowledgeKeys.docs("org", "personal");
const content = (path: string) => knowledgeKeys.docContent("org", "personal", path);
const revisions = (path: string) => knowledgeKeys.revisions("org", "personal", path);

function expectStoreOnly(headers: Headers) {
  expect(headers.has("authorization")).toBe(false);
  expect(headers.has("x-correlation-id")).toBe(false);
}

beforeEach(() => installFetchBackedXhr());
afterEach(() => vi.unstubAllGlobals());

describe("document list, revisions and changes", () => {
  it.each([
    {
      name: "deleting a document refreshes only the list",
      hook: () => useDeleteKnowledgeDoc("org", "personal"),
      variables: "notes/plan.md",
      method: ["knowledge", "deleteDoc"],
      args: ["org", "personal", "notes/plan.md"],
      keys: [docs],
    },
    {
      name: "restoring a revision refreshes the list and that document's text and revisions",
      hook: () => useRestoreKnowledgeRevision("org", "personal"),
      variables: { filePath: "notes/plan.md", versionId: "ver_1" },
      method: ["knowledge", "restoreRevision"],
      args: ["org", "personal", { filePath: "notes/plan.md", versionId: "ver_1" }],
      keys: [docs, content("notes/plan.md"), revisions("notes/plan.md")],
    },
    {
      name: "deleting a team's document refreshes the team's Files list as well",
      hook: () => useDeleteKnowledgeDoc("team", "team_eng"),
      variables: "runbooks/deploy.md",
      method: ["knowledge", "deleteDoc"],
      args: ["team", "team_eng", "runbooks/deploy.md"],
      keys: [knowledgeKeys.docs("team", "team_eng"), teamsKeys.files("team_eng")],
    },
  ] as MutationCase[])("$name, without waiting, then calls the handler", expectMutation);

  it("lists documents and a document's revisions; revisions wait for a path", async () => {
    const api = fakeApi({
      knowledge: {
        listDocs: vi.fn(async () => okResult({ files: [{ filePath: "a.md", fileName: "a.md", size: 1, updatedAt: "2026-06-01T00:00:00Z" }], cursor: null })),
        listRevisions: vi.fn(async () => okResult({ revisions: [{ revisionId: "rev_1", s3VersionId: "ver_1", author: "user_a", authorKind: "user", createdAt: "2026-06-01T00:00:00Z", byteSize: 1 }] })),
      },
    });
    const { render } = featureHarness(api);
    let path: string | undefined;
    const { result, rerender } = render(() => ({ docs: useKnowledgeDocs("org", "personal"), revisions: useKnowledgeRevisions("org", "personal", path) }));
    await waitFor(() => expect(result.current.docs.data).toEqual({ files: [{ filePath: "a.md", fileName: "a.md", size: 1, updatedAt: "2026-06-01T00:00:00Z" }] }));
    expect(result.current.revisions.fetchStatus).toBe("idle");
    path = "a.md";
    rerender();
    await waitFor(() => expect(result.current.revisions.data).toEqual([{ revisionId: "rev_1", s3VersionId: "ver_1", author: "user_a", authorKind: "user", createdAt: "2026-06-01T00:00:00Z", byteSize: 1 }]));
    expect(api.knowledge.listRevisions).toHaveBeenCalledWith("org", "personal", "a.md");
  });

  const endless = Object.fromEntries(Array.from({ length: MAX_DOC_PAGES + 5 }, (_, i) => [i === 0 ? "" : `c${i}`, `c${i + 1}`]));
  it.each([
    { name: "walks every page until the platform names no cursor", pages: { "": ["a.md"], c1: ["b.md"], c2: ["c.md"] }, next: { "": "c1", c1: "c2" }, listed: ["a.md", "b.md", "c.md"], requests: 3, unfinished: undefined },
    { name: "stops at a cursor it has seen, and says the list is unfinished", pages: { "": ["a.md"], c1: ["b.md"] }, next: { "": "c1", c1: "c1" }, listed: ["a.md", "b.md"], requests: 2, unfinished: DOCS_UNFINISHED },
    { name: "stops after its last page when every page names a new cursor", pages: { "": ["a.md"], c1: ["b.md"] }, next: endless, listed: ["a.md", "b.md"], requests: MAX_DOC_PAGES, unfinished: DOCS_UNFINISHED },
    { name: "a page without files adds none", pages: { "": null, c1: ["b.md"] }, next: { "": "c1" }, listed: ["b.md"], requests: 2, unfinished: undefined },
  ])("lists documents past the first page: $name", async ({ pages, next, listed, requests, unfinished }) => {
    const listDocs = vi.fn(async (_scope: string, _id: string, options?: { cursor?: string }) => {
      const at = options?.cursor ?? "";
      const files = (pages as Record<string, string[] | null>)[at];
      const listed = files?.map((filePath) => ({ filePath, fileName: filePath, size: 1, updatedAt: "2026-06-01T00:00:00Z" }));
      return okResult({ ...(listed && { files: listed }), cursor: (next as Record<string, string>)[at] ?? null });
    });
    const { render } = featureHarness(fakeApi({ knowledge: { listDocs } }));
    const { result } = render(() => useKnowledgeDocs("team", "team_eng"));
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    expect(result.current.data?.files.map((d) => d.filePath)).toEqual(listed);
    expect(result.current.data?.unfinished).toBe(unfinished);
    expect(listDocs).toHaveBeenCalledTimes(requests);
  });

  it("fails the list when a later page fails, rather than show part of it as all", async () => {
    const listDocs = vi
      .fn()
      .mockResolvedValueOnce(okResult({ files: [{ filePath: "a.md" }], cursor: "c1" }))
      .mockResolvedValue({ ok: false, status: 500, error: "Server error" });
    const { render } = featureHarness(fakeApi({ knowledge: { listDocs } }));
    const { result } = render(() => useKnowledgeDocs("team", "team_eng"));
    await waitFor(() => expect(result.current.error?.message).toBe("Server error"));
    expect(result.current.data).toBeUndefined();
  });
});

describe("presigned document transfers", () => {
  /** Records the caller's handler after the invalidations it started. */
  function watch(client: ReturnType<typeof featureHarness>["client"]) {
    const events: (QueryKey | "handler")[] = [];
    vi.spyOn(client, "invalidateQueries").mockImplementation((filters) => {
      events.push(filters?.queryKey ?? []);
      return new Promise<void>(() => {});
    });
    return { events, handler: () => void events.push("handler") };
  }

  it("saves as Markdown by default, lets the store's required headers win and sends no credentials", async () => {
    const store = installRecordingFetch();
    store.answer(new Response(null, { status: 200 }));
    const getDocUploadUrl = vi.fn(async () =>
      okResult({
        uploadUrl: STORE,
        requiredHeaders: { "content-type": "text/markdown; charset=utf-8", "x-amz-server-side-encryption": "AES256" },
        filePath: "notes/plan.md",
      }),
    );
    const { client, render } = featureHarness(fakeApi({ knowledge: { getDocUploadUrl } }));
    const { events, handler } = watch(client);
    const { result } = render(() => useSaveKnowledgeDoc("org", "personal"));

    await act(() => result.current.mutateAsync({ fileName: "notes/plan.md", content: "# Plan", message: "First" }, { onSuccess: handler }));

    expect(getDocUploadUrl).toHaveBeenCalledWith("org", "personal", { fileName: "notes/plan.md", contentType: "text/markdown", message: "First" });
    const [put] = store.calls;
    expect([put.url, put.init.method, put.init.body]).toEqual([STORE, "PUT", "# Plan"]);
    expect(put.headers.get("content-type")).toBe("text/markdown; charset=utf-8");
    expect(put.headers.get("x-amz-server-side-encryption")).toBe("AES256");
    expectStoreOnly(put.headers);
    expect(result.current.data).toEqual({ filePath: "notes/plan.md" });
    await waitFor(() => expect(events).toEqual([docs, content("notes/plan.md"), revisions("notes/plan.md"), "handler"]));
  });

  it("uploads a file of no type as octet-stream under its own name and refreshes only the list", async () => {
    const store = installRecordingFetch();
    store.answer(new Response(null, { status: 204 }));
    const getDocUploadUrl = vi.fn(async () => okResult({ uploadUrl: STORE, filePath: "data.bin" }));
    const { client, render } = featureHarness(fakeApi({ knowledge: { getDocUploadUrl } }));
    const { events, handler } = watch(client);
    const { result } = render(() => useUploadKnowledgeDoc("org", "personal"));
    const file = new File(["\x00\x01"], "data.bin");

    await act(() => result.current.mutateAsync({ file }, { onSuccess: handler }));

    expect(getDocUploadUrl).toHaveBeenCalledWith("org", "personal", { fileName: "data.bin", contentType: "application/octet-stream" });
    expect(store.calls[0].headers.get("content-type")).toBe("application/octet-stream");
    expect(store.calls[0].init.body).toBe(file);
    expectStoreOnly(store.calls[0].headers);
    await waitFor(() => expect(events).toEqual([docs, "handler"]));
  });

  it.each([
    { name: "save", hook: () => useSaveKnowledgeDoc("org", "personal"), variables: { fileName: "a.md", content: "x" }, message: "Save failed (403)" },
    { name: "upload", hook: () => useUploadKnowledgeDoc("org", "personal"), variables: { file: new File(["x"], "a.txt", { type: "text/plain" }) }, message: "Upload failed (403)" },
  ])("a $name the store refuses fails with its status and refreshes nothing", async ({ hook, variables, message }) => {
    installRecordingFetch().answer(textResponse(403, "<Error><Code>SignatureDoesNotMatch</Code></Error>"));
    const getDocUploadUrl = vi.fn(async () => okResult({ uploadUrl: STORE, filePath: "a.md" }));
    const { client, render } = featureHarness(fakeApi({ knowledge: { getDocUploadUrl } }));
    const invalidate = vi.spyOn(client, "invalidateQueries");
    const { result } = render(hook as () => ReturnType<typeof useSaveKnowledgeDoc>);
    await act(async () => {
      await expect(result.current.mutateAsync(variables as never)).rejects.toThrow(message);
    });
    expect(invalidate).not.toHaveBeenCalled();
  });

  it("a save the platform refuses never reaches the store", async () => {
    const store = installRecordingFetch();
    const getDocUploadUrl = vi.fn(async (): Promise<ApiResult<never>> => ({ ok: false, error: "A valid fileName is required", status: 400 }));
    const { render } = featureHarness(fakeApi({ knowledge: { getDocUploadUrl } }));
    const { result } = render(() => useSaveKnowledgeDoc("org", "personal"));
    await act(async () => {
      await expect(result.current.mutateAsync({ fileName: "../x", content: "x" })).rejects.toThrow("A valid fileName is required");
    });
    expect(store.calls).toEqual([]);
  });

  it.each([
    { status: 200, body: "# Expenses\n", outcome: { data: "# Expenses\n" } },
    { status: 404, body: "<Error><Code>NoSuchKey</Code></Error>", outcome: { error: "Failed to load document (404)" } },
  ])("a document answered $status by the store", async ({ status, body, outcome }) => {
    const store = installRecordingFetch();
    store.answer(textResponse(status, body));
    const getDocDownloadUrl = vi.fn(async () => okResult({ downloadUrl: STORE }));
    const { client, render } = featureHarness(fakeApi({ knowledge: { getDocDownloadUrl } }));
    const { result } = render(() => useKnowledgeDocContent("org", "personal", "notes/plan.md"));
    await waitFor(() => expect(result.current.isPending).toBe(false));
    expect({ data: result.current.data, error: result.current.error?.message }).toEqual({ data: undefined, error: undefined, ...outcome });
    // Read through its answer like every other query, and still kept in memory only.
    const entry = client.getQueryCache().find({ queryKey: content("notes/plan.md") })!;
    expect([entry.meta?.answer, shouldPersistQuery(entry)]).toEqual(["text.body", false]);
    expect(getDocDownloadUrl).toHaveBeenCalledWith("org", "personal", "notes/plan.md");
    expect([store.calls[0].url, store.calls[0].init.method]).toEqual([STORE, "GET"]);
    expectStoreOnly(store.calls[0].headers);
  });

  it("a document's read nobody waits for any more is cancelled: another document chosen, then the view left", async () => {
    const reads: { url: string; signal: AbortSignal }[] = [];
    // A store that answers and then trickles: the body never ends on its own.
    vi.stubGlobal("fetch", vi.fn(async (url: string, init: RequestInit) => {
      reads.push({ url, signal: init.signal! });
      return new Response(new ReadableStream({ start: (c) => c.enqueue(new TextEncoder().encode("#")) }), { status: 200 });
    }));
    const getDocDownloadUrl = vi.fn(async (_scope: string, _id: string, path: string) => okResult({ downloadUrl: `${STORE}&doc=${path}` }));
    const { render } = featureHarness(fakeApi({ knowledge: { getDocDownloadUrl } }));
    let path = "a.md";
    const { rerender, unmount } = render(() => useKnowledgeDocContent("org", "personal", path));
    await waitFor(() => expect(reads).toHaveLength(1));
    path = "b.md";
    rerender();
    await waitFor(() => expect(reads.map((r) => [r.url.split("doc=")[1], r.signal.aborted])).toEqual([["a.md", true], ["b.md", false]]));
    unmount();
    await waitFor(() => expect(reads[1].signal.aborted).toBe(true));
  });

  it.each([
    { name: "without a path", hook: () => useKnowledgeDocContent("org", "personal") },
    { name: "when turned off", hook: () => useKnowledgeDocContent("org", "personal", "a.md", false) },
  ])("a document's text waits $name", ({ hook }) => {
    const { render } = featureHarness(fakeApi({ knowledge: {} }));
    expect(render(hook).result.current.fetchStatus).toBe("idle");
  });

  it("loads a revision's text, and names a revision the store cannot find", async () => {
    const store = installRecordingFetch();
    store.answer(textResponse(200, "old text"), textResponse(404, ""));
    const getRevisionDownloadUrl = vi.fn(async () => okResult({ downloadUrl: STORE }));
    const { render } = featureHarness(fakeApi({ knowledge: { getRevisionDownloadUrl } }));
    const load = render(() => useLoadKnowledgeRevision("org", "personal")).result.current;
    await expect(load("policies/expenses.md", "ver_1")).resolves.toBe("old text");
    await expect(load("policies/expenses.md", "ver_2")).rejects.toThrow("Failed to load revision (404)");
    expect(getRevisionDownloadUrl).toHaveBeenLastCalledWith("org", "personal", "policies/expenses.md", "ver_2");
    expectStoreOnly(store.calls[1].headers);
  });
});
