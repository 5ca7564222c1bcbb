// @vitest-environment node
import { describe, expect, it } from "vitest";
import { runUploadBatch, uploadSummary, type UploadProgress } from "./uploadBatch";

/** Uploads that finish only when the test says so, counting how many run at once. */
function gatedUploads() {
  const waiting: { path: string; settle: (error?: unknown) => void }[] = [];
  let running = 0;
  let peak = 0;
  const upload = (_item: string, path: string) =>
    new Promise<void>((resolve, reject) => {
      running++;
      peak = Math.max(peak, running);
      waiting.push({
        path,
        settle: (error) => {
          running--;
          if (error === undefined) resolve();
          else reject(error);
        },
      });
    });
  return { upload, waiting, peak: () => peak };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("runUploadBatch", () => {
  it("keeps three in flight, takes files in order and records each failure with its path", async () => {
    const gate = gatedUploads();
    const seen: UploadProgress[] = [];
    const files = ["a", "b", "c", "d", "e"];
    const batch = runUploadBatch(files, (f) => `dir/${f}`, gate.upload, (p) => seen.push(p));
    await flush();
    expect(gate.waiting.map((w) => w.path)).toEqual(["dir/a", "dir/b", "dir/c"]);
    gate.waiting[1].settle(new Error("Upload failed (500)"));
    await flush();
    expect(gate.waiting.map((w) => w.path)).toEqual(["dir/a", "dir/b", "dir/c", "dir/d"]);
    gate.waiting[0].settle("not an error");
    gate.waiting[2].settle();
    await flush();
    gate.waiting[3].settle();
    await flush();
    gate.waiting[4].settle();
    const result = await batch;

    expect(gate.peak()).toBe(3);
    expect(result).toEqual({
      done: 5,
      total: 5,
      failures: [
        { path: "dir/b", error: "Upload failed (500)" },
        { path: "dir/a", error: "Upload failed" },
      ],
    });
    expect(seen.map((p) => p.done)).toEqual([0, 1, 2, 3, 4, 5]);
    // Every published record is a new object, so earlier ones stay as they were.
    expect(seen[1].failures).toHaveLength(1);
  });

  it("a single file runs alone", async () => {
    const gate = gatedUploads();
    const batch = runUploadBatch(["only"], (f) => f, gate.upload, () => {});
    await flush();
    gate.waiting[0].settle();
    expect(await batch).toEqual({ done: 1, total: 1, failures: [] });
    expect(gate.peak()).toBe(1);
  });
});

describe("uploadSummary", () => {
  it.each<[UploadProgress, string]>([
    [{ done: 0, total: 5, failures: [] }, "Uploading 1 of 5…"],
    [{ done: 4, total: 5, failures: [] }, "Uploading 5 of 5…"],
    [{ done: 1, total: 1, failures: [] }, "Uploaded 1 file"],
    [{ done: 5, total: 5, failures: [] }, "Uploaded 5 files"],
    [{ done: 5, total: 5, failures: [{ path: "x", error: "e" }] }, "Uploaded 4 of 5 — 1 failed"],
  ])("%j reads %j", (progress, text) => {
    expect(uploadSummary(progress)).toBe(text);
  });
});
