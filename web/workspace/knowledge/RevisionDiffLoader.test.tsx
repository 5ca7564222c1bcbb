import { QueryClient } from "@tanstack/react-query";
import { render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { KnowledgeRevision } from "../../api/groups/knowledge";
import { featuresWrapper, fakeApi, ok } from "../../api/testing/featureHookHarness";
import { MAX_COMPARED_BYTES, TOO_LARGE_TO_COMPARE } from "./pairDiffLines";
import { RevisionDiffLoader } from "./RevisionDiffLoader";

const revision = (s3VersionId: string, byteSize: number): KnowledgeRevision => ({
  revisionId: `rev_${s3VersionId}`,
  s3VersionId,
  author: "user_a",
  authorKind: "user",
  createdAt: "2026-06-01T00:00:00Z",
  byteSize,
});

function compare(older: KnowledgeRevision, newer: KnowledgeRevision, bodies: Record<string, string>) {
  const getRevisionDownloadUrl = vi.fn(async (_scope: string, _id: string, _path: string, versionId: string) => ok({ downloadUrl: `https://store.example/plan.md?v=${versionId}` }));
  vi.stubGlobal("fetch", vi.fn(async (url: string) => new Response(bodies[new URL(url).searchParams.get("v")!], { status: 200 })));
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const Wrapper = featuresWrapper(client, fakeApi({ knowledge: { getRevisionDownloadUrl } }), "org_1");
  render(<RevisionDiffLoader scope="org" scopeId="org_1" filePath="plan.md" older={older} newer={newer} />, { wrapper: Wrapper });
  return getRevisionDownloadUrl;
}

afterEach(() => vi.unstubAllGlobals());

describe("RevisionDiffLoader", () => {
  it("says revisions the list gives as too large cannot be compared here, and fetches neither", () => {
    const load = compare(revision("v1", 10), revision("v2", MAX_COMPARED_BYTES + 1), {});
    expect(screen.getByText(TOO_LARGE_TO_COMPARE)).toBeInTheDocument();
    expect(load).not.toHaveBeenCalled();
  });

  it("says so too when the store sends more than the list said", async () => {
    compare(revision("v1", 10), revision("v2", 10), { v1: "a\n", v2: "b".repeat(MAX_COMPARED_BYTES + 1) });
    expect(await screen.findByText(TOO_LARGE_TO_COMPARE)).toBeInTheDocument();
  });

  it("compares two revisions within the bounds line against line", async () => {
    compare(revision("v1", 10), revision("v2", 10), { v1: "keep\nold\n", v2: "keep\nnew\n" });
    const changed = await screen.findByText("new");
    expect(changed.closest("[data-row-type]")?.getAttribute("data-row-type")).toBe("change");
  });
});
