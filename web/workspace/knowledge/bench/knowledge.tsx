// Opens knowledge documents of 2 MB and 10 MB in the knowledge panel of a
// real browser, types into the editor of a 0.5 MB one and compares two large
// revisions, and reports the longest main-thread task of each and the time
// per key. Run through run.mjs, which bundles this file into a page of
// Debian's Chromium and prints what `runBench` returns.

import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";

import type { ApiGroups } from "../../../api";
import { ZelmFeaturesProvider } from "../../../api/features/FeaturesContext";
import { longestTask, painted } from "../../../e2e/benchTrace";
import { KnowledgePanel } from "../KnowledgePanel";
import { MAX_COMPARED_LINES } from "../pairDiffLines";

const MB = 1_000_000;
const STORE = "https://store.bench.invalid/";
/** Bytes the stand-in store hands over at a time, as a network would. */
const CHUNK = 64 * 1024;
const KEYS = "typed in the editor";

/** A document of about `bytes` characters as people write them: headings, prose, lists, tables and code, each section numbered. */
export function documentOf(bytes: number, title: string): string {
  const sections = [`# ${title}\n`];
  let size = sections[0].length;
  for (let i = 1; size < bytes; i++) {
    const section = [
      `## Section ${i}`,
      `Paragraph ${i} explains the policy in plain words, with *emphasis*, a [link](https://example.com/s${i}) and \`inline code\`. It goes on for a while so that the line wraps on a page of ordinary width.`,
      "- a point\n- another point with **bold**\n- a last point",
      "| step | owner | when |\n|---|---|---|\n| plan | ada | monday |\n| ship | grace | friday |",
      "```ts\nexport function add(a: number, b: number): number {\n  return a + b;\n}\n```",
    ].join("\n\n");
    sections.push(section);
    size += section.length + 2;
  }
  return sections.join("\n\n").slice(0, bytes);
}

interface Doc {
  path: string;
  text: string;
}

function benchApi(docs: Doc[], revisions: Record<string, string>): ApiGroups {
  const ok = <T,>(data: T) => Promise.resolve({ ok: true as const, data });
  const stamp = "2026-06-01T00:00:00Z";
  const files = docs.map((d) => ({ filePath: d.path, fileName: d.path, size: new TextEncoder().encode(d.text).length, updatedAt: stamp }));
  const versions = Object.keys(revisions);
  const knowledge = {
    getProfile: () => ok({ about: "", description: "", links: [] }),
    listScopeFacts: () => ok({ facts: [] }),
    listDocs: () => ok({ files, cursor: null }),
    getDocDownloadUrl: (_scope: string, _id: string, path: string) => ok({ downloadUrl: `${STORE}${path}` }),
    listRevisions: () =>
      ok({
        revisions: versions.map((v, i) => ({ revisionId: `rev_${v}`, s3VersionId: v, author: "user_bench", authorKind: "user", createdAt: `2026-06-0${i + 1}T00:00:00Z`, byteSize: revisions[v].length })),
      }),
    getRevisionDownloadUrl: (_scope: string, _id: string, path: string, versionId: string) => ok({ downloadUrl: `${STORE}${path}?version=${versionId}` }),
  };
  return { knowledge } as unknown as ApiGroups;
}

/** The object store: each body streamed a chunk per task. */
function serveStore(docs: Doc[], revisions: Record<string, string>): void {
  const bodies = new Map<string, string>(docs.map((d) => [`${STORE}${d.path}`, d.text]));
  for (const [version, text] of Object.entries(revisions)) for (const d of docs) bodies.set(`${STORE}${d.path}?version=${version}`, text);
  const realFetch = globalThis.fetch;
  globalThis.fetch = async (input: RequestInfo | URL, init?: RequestInit) => {
    const url = String(input instanceof Request ? input.url : input);
    const text = bodies.get(url);
    if (text === undefined) return realFetch(input, init);
    const bytes = new TextEncoder().encode(text);
    let at = 0;
    const body = new ReadableStream<Uint8Array>({
      pull: async (controller) => {
        await new Promise((resolve) => setTimeout(resolve));
        if (init?.signal?.aborted) return controller.error(new DOMException("aborted", "AbortError"));
        controller.enqueue(bytes.slice(at, at + CHUNK));
        at += CHUNK;
        if (at >= bytes.length) controller.close();
      },
    });
    return new Response(body, { status: 200, headers: { "Content-Type": "text/markdown" } });
  };
}

const untilTrue = async (check: () => boolean) => {
  while (!check()) await painted();
};

function treeButton(container: HTMLElement, name: string): HTMLButtonElement {
  const button = [...container.querySelectorAll<HTMLButtonElement>("button")].find((b) => b.textContent?.trim() === name);
  if (!button) throw new Error(`no button ${name}`);
  return button;
}

/** The document's view once it shows its text (or that it cannot be shown) laid out on screen. */
function docShown(container: HTMLElement, marker: string): boolean {
  const view = container.querySelector<HTMLElement>("[data-testid=knowledge-doc]");
  if (!view || view.querySelector("[role=status][aria-label='Loading document']")) return false;
  return (view.textContent ?? "").includes(marker);
}

/** Keys typed into `editor` through the browser's editing, as key presses are: each from the key to the frame that shows it. */
async function typeInto(editor: HTMLTextAreaElement): Promise<BenchResults["typing"]> {
  editor.focus();
  editor.setSelectionRange(2_000, 2_000);
  await painted();
  const perKey: number[] = [];
  const { total, longest } = await longestTask(async () => {
    for (const key of KEYS) {
      const started = performance.now();
      document.execCommand("insertText", false, key);
      perKey.push((await painted()) - started);
    }
  });
  if (!editor.value.includes(KEYS)) throw new Error("the keys did not reach the editor");
  return { perKey, cpu: total, longest };
}

export interface BenchResults {
  opened: Record<string, { longest: number; wall: number; shownAfter: number; how: string }>;
  /** Per key, from the key to the frame that shows it; the main thread's processor time for all the keys; its longest task. */
  typing: { perKey: number[]; cpu: number; longest: number };
  compared: Record<string, { longest: number; how: string }>;
}

export async function runBench({ only }: { only?: string } = {}): Promise<BenchResults> {
  const sizes: Record<string, number> = { "2 MB": 2 * MB, "10 MB": 10 * MB };
  const docs: Doc[] = Object.entries(sizes).map(([name, bytes]) => ({ path: `${name.replace(" ", "")}.md`, text: documentOf(bytes, `Handbook ${name}`) }));
  const editable: Doc = { path: "half.md", text: documentOf(0.5 * MB, "Handbook 0.5 MB") };
  docs.push(editable);
  const older = documentOf(2 * MB, "Handbook 2 MB");
  const newer = older.replaceAll("## Section 5", "## Part 5").replace("Section 100", "Section one hundred");
  // The largest comparison made here: as many lines as a revision may have,
  // and every third one changed, as many changes as are worked out.
  const bound = Array.from({ length: MAX_COMPARED_LINES }, (_, i) => `Line ${i} of the handbook states one rule of the policy in a sentence of ordinary length.`);
  const boundOlder = bound.join("\n");
  const boundNewer = bound.map((line, i) => (i % 3 === 0 ? line.replace("rule", "changed rule") : line)).join("\n");
  const revisions = { ver_old: older, ver_new: newer, ver_bound_old: boundOlder, ver_bound_new: boundNewer };
  serveStore(docs, revisions);

  const container = document.createElement("div");
  document.body.appendChild(container);
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const root = createRoot(container);
  flushSync(() =>
    root.render(
      <QueryClientProvider client={client}>
        <ZelmFeaturesProvider api={benchApi(docs, revisions)} orgId="org_bench">
          <main className="h-screen overflow-y-auto p-6">
            <KnowledgePanel scope="org" scopeId="org_bench" />
          </main>
        </ZelmFeaturesProvider>
      </QueryClientProvider>,
    ),
  );
  await untilTrue(() => container.textContent?.includes("2MB.md") === true);

  const opened: BenchResults["opened"] = {};
  for (const [name] of Object.entries(sizes)) {
    if (only !== undefined && !name.includes(only)) continue;
    const started = performance.now();
    const { longest, wall, result } = await longestTask(async () => {
      treeButton(container, `${name.replace(" ", "")}.md`).click();
      await untilTrue(() => docShown(container, `Handbook ${name}`) || docShown(container, "too large"));
      return performance.now() - started;
    });
    const view = container.querySelector("[data-testid=knowledge-doc]")!;
    opened[name] = { longest, wall, shownAfter: result, how: view.textContent?.includes("too large") ? "offered as a download" : "shown" };
  }

  treeButton(container, editable.path).click();
  await untilTrue(() => docShown(container, "Handbook 0.5 MB"));
  treeButton(container, "Edit").click();
  await untilTrue(() => container.querySelector("textarea") !== null);
  const editor = container.querySelector("textarea")!;
  const typing = await typeInto(editor);
  treeButton(container, "Cancel").click();

  treeButton(container, "History").click();
  await untilTrue(() => document.querySelectorAll("[data-testid=revision]").length === 4);
  const rows = [...document.querySelectorAll<HTMLElement>("[data-testid=revision]")];
  const compared: BenchResults["compared"] = {};
  for (const [name, pair] of Object.entries({ "two 2 MB revisions": [0, 1], [`two revisions of ${MAX_COMPARED_LINES} lines, every third changed`]: [2, 3] })) {
    const { longest } = await longestTask(async () => {
      for (const i of pair) treeButton(rows[i], "Compare").click();
      await untilTrue(() => document.querySelector("[data-testid=line-diff]") !== null || document.body.textContent?.includes("to compare here") === true);
      await painted();
    });
    const shown = document.querySelectorAll("[data-row-type]").length;
    compared[name] = { longest, how: shown > 0 ? `${shown} rows shown` : "said to be too large" };
  }

  root.unmount();
  container.remove();
  return { opened, typing, compared };
}

(globalThis as { runBench?: typeof runBench }).runBench = runBench;
