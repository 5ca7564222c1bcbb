// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { XhrDouble } from "../testing/xhrDoubles";
import { getPresignedText, putPresigned, TRANSFER_STALLED } from "./objectStore";

const LIMIT = 1_000;
const URL = "https://store.example/doc.md?X-Signature=abc";

/** A body the test sends a chunk at a time; `end` finishes it. */
function trickle() {
  let controller!: ReadableStreamDefaultController<Uint8Array>;
  const body = new ReadableStream<Uint8Array>({ start: (c) => void (controller = c) });
  return {
    response: new Response(body, { status: 200 }),
    send: (text: string) => controller.enqueue(new TextEncoder().encode(text)),
    end: () => controller.close(),
  };
}

/** Settles `promise` into a record the test can look at without awaiting it. */
function track<T>(promise: Promise<T>) {
  const outcome: { value?: T; error?: string } = {};
  promise.then(
    (value) => void (outcome.value = value),
    (error: Error) => void (outcome.error = error.message),
  );
  return outcome;
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("a download from the object store", () => {
  it("that never answers ends once the limit passes without progress", async () => {
    const fetched = vi.fn((_url: string, _init: RequestInit) => new Promise<Response>(() => {}));
    vi.stubGlobal("fetch", fetched);
    const outcome = track(getPresignedText(URL, "Failed to load document", { stallLimitMs: LIMIT }));
    await vi.advanceTimersByTimeAsync(LIMIT - 1);
    expect(outcome).toEqual({});
    await vi.advanceTimersByTimeAsync(1);
    expect(outcome).toEqual({ error: TRANSFER_STALLED });
    // The request itself is given up, not only the promise.
    expect(fetched.mock.calls[0][1].signal?.aborted).toBe(true);
  });

  it("that keeps arriving is never cut off, however long it takes; one that stops midway ends", async () => {
    const slow = trickle();
    vi.stubGlobal("fetch", async () => slow.response);
    const outcome = track(getPresignedText(URL, "Failed to load document", { stallLimitMs: LIMIT }));
    for (const part of ["# Plan", "\n", "more", "\n"]) {
      await vi.advanceTimersByTimeAsync(LIMIT * 0.8);
      slow.send(part);
    }
    slow.end();
    await vi.advanceTimersByTimeAsync(0);
    expect(outcome).toEqual({ value: "# Plan\nmore\n" });

    const stopped = trickle();
    vi.stubGlobal("fetch", async () => stopped.response);
    const cut = track(getPresignedText(URL, "Failed to load document", { stallLimitMs: LIMIT }));
    await vi.advanceTimersByTimeAsync(LIMIT * 0.8);
    stopped.send("# Pl");
    await vi.advanceTimersByTimeAsync(LIMIT);
    expect(cut).toEqual({ error: TRANSFER_STALLED });
  });
});

/** An upload the test drives: progress, the answer, or silence. */
class DrivenXhr extends XhrDouble {
  static last: DrivenXhr;
  aborted = false;
  sent: unknown;
  constructor() {
    super();
    DrivenXhr.last = this;
  }
  send(body: unknown) {
    this.sent = body;
  }
  abort() {
    this.aborted = true;
  }
  answer(status: number) {
    this.status = status;
    this.onload?.();
  }
}

describe("an upload to the object store", () => {
  beforeEach(() => vi.stubGlobal("XMLHttpRequest", DrivenXhr));

  it("that is still sending is not cut off, and its answer decides", async () => {
    const outcome = track(putPresigned(URL, "# Plan", [{ "Content-Type": "text/markdown" }], "Save failed", { stallLimitMs: LIMIT }));
    const xhr = DrivenXhr.last;
    for (let i = 0; i < 4; i++) {
      await vi.advanceTimersByTimeAsync(LIMIT * 0.8);
      xhr.upload.onprogress?.();
    }
    xhr.answer(403);
    await vi.advanceTimersByTimeAsync(0);
    expect(outcome).toEqual({ error: "Save failed (403)" });
    expect([xhr.sent, xhr.headers.get("content-type"), xhr.aborted]).toEqual(["# Plan", "text/markdown", false]);
  });

  it("that stops moving is given up once the limit passes", async () => {
    const outcome = track(putPresigned(URL, "# Plan", [], "Save failed", { stallLimitMs: LIMIT }));
    const xhr = DrivenXhr.last;
    await vi.advanceTimersByTimeAsync(LIMIT * 0.8);
    xhr.upload.onprogress?.();
    await vi.advanceTimersByTimeAsync(LIMIT - 1);
    expect(outcome).toEqual({});
    await vi.advanceTimersByTimeAsync(1);
    expect(outcome).toEqual({ error: TRANSFER_STALLED });
    expect(xhr.aborted).toBe(true);
  });
});
