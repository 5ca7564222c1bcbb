// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { XhrDouble } from "../testing/xhrDoubles";
import { getPresignedText, putPresigned, SMALL_UPLOAD_BYTES, TRANSFER_CANCELLED, TRANSFER_STALLED, TransferTooLargeError } from "./objectStore";

const LIMIT = 1_000;
const URL = "https://store.example/doc.md?X-Signature=abc";

/** A body the test sends a chunk at a time; `end` finishes it, `fail` breaks it; `cancelled` tells whether the reader let it go. */
function trickle() {
  let controller!: ReadableStreamDefaultController<Uint8Array>;
  const state = { cancelled: false };
  const body = new ReadableStream<Uint8Array>({ start: (c) => void (controller = c), cancel: () => void (state.cancelled = true) });
  return {
    state,
    response: new Response(body, { status: 200 }),
    send: (text: string) => controller.enqueue(new TextEncoder().encode(text)),
    end: () => controller.close(),
    fail: () => controller.error(new TypeError("network error")),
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

  it("keeps a byte order mark and CRLF line ends as they were stored", async () => {
    const stored = new Uint8Array([0xef, 0xbb, 0xbf, ...new TextEncoder().encode("# T\r\nline\r\n")]);
    vi.stubGlobal("fetch", async () => new Response(stored, { status: 200 }));
    expect(await getPresignedText(URL, "Failed to load document")).toBe("\uFEFF# T\r\nline\r\n");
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

describe("a download that ends before its body does lets go of its request", () => {
  it.each([
    { name: "its caller gave up on", end: (_body: ReturnType<typeof trickle>, giveUp: AbortController) => giveUp.abort(), error: TRANSFER_CANCELLED, cancelled: true },
    { name: "whose body runs past the bytes its caller takes", end: (body: ReturnType<typeof trickle>) => body.send("123456"), error: new TransferTooLargeError(8).message, cancelled: true },
    { name: "whose body breaks", end: (body: ReturnType<typeof trickle>) => body.fail(), error: "network error", cancelled: false },
  ])("$name", async ({ end, error, cancelled }) => {
    const body = trickle();
    const fetched = vi.fn(async (_url: string, _init: RequestInit) => body.response);
    vi.stubGlobal("fetch", fetched);
    const giveUp = new AbortController();
    const outcome = track(getPresignedText(URL, "Failed to load document", { stallLimitMs: LIMIT, signal: giveUp.signal, maxBytes: 8 }));
    body.send("# Pl");
    await vi.advanceTimersByTimeAsync(LIMIT / 2);
    end(body, giveUp);
    await vi.advanceTimersByTimeAsync(0);
    expect(outcome).toEqual({ error });
    expect(fetched.mock.calls[0][1].signal?.aborted).toBe(true);
    // A body that broke has nothing left to let go.
    expect(body.state.cancelled).toBe(cancelled);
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
  /** The store's status and headers, with the rest of its answer still to come. */
  headersIn(status: number) {
    this.readyState = 2;
    this.status = status;
    this.onreadystatechange?.();
  }
  readyState = 1;
}

/** A body too large to send without progress reports: it goes through XMLHttpRequest. */
const LARGE = new Blob([new Uint8Array(SMALL_UPLOAD_BYTES + 1)]);

describe("an upload to the object store", () => {
  beforeEach(() => vi.stubGlobal("XMLHttpRequest", DrivenXhr));

  it("that is large and still sending is not cut off, and its answer decides", async () => {
    const outcome = track(putPresigned(URL, LARGE, [{ "Content-Type": "text/markdown" }], "Save failed", { stallLimitMs: LIMIT }));
    const xhr = DrivenXhr.last;
    for (let i = 0; i < 4; i++) {
      await vi.advanceTimersByTimeAsync(LIMIT * 0.8);
      xhr.upload.onprogress?.();
    }
    xhr.answer(403);
    await vi.advanceTimersByTimeAsync(0);
    expect(outcome).toEqual({ error: "Save failed (403)" });
    expect([xhr.sent, xhr.headers.get("content-type"), xhr.aborted]).toEqual([LARGE, "text/markdown", false]);
  });

  it("that is large and stops moving is given up once the limit passes", async () => {
    const outcome = track(putPresigned(URL, LARGE, [], "Save failed", { stallLimitMs: LIMIT }));
    const xhr = DrivenXhr.last;
    await vi.advanceTimersByTimeAsync(LIMIT * 0.8);
    xhr.upload.onprogress?.();
    await vi.advanceTimersByTimeAsync(LIMIT - 1);
    expect(outcome).toEqual({});
    await vi.advanceTimersByTimeAsync(1);
    expect(outcome).toEqual({ error: TRANSFER_STALLED });
    expect(xhr.aborted).toBe(true);
  });

  // The store has taken the upload (or refused it) once it says so; an answer
  // that never ends after that neither fails the upload nor keeps its connection.
  it.each([
    { size: "small", status: 200, outcome: { value: undefined } },
    { size: "small", status: 403, outcome: { error: "Save failed (403)" } },
    { size: "large", status: 200, outcome: { value: undefined } },
    { size: "large", status: 403, outcome: { error: "Save failed (403)" } },
  ])("that is $size is decided by the store's status $status though its answer never ends", async ({ size, status, outcome }) => {
    const answer = trickle();
    const fetched = vi.fn(async (_url: string, _init: RequestInit) => new Response(answer.response.body, { status }));
    vi.stubGlobal("fetch", fetched);
    const result = track(putPresigned(URL, size === "small" ? "x".repeat(SMALL_UPLOAD_BYTES / 3 + 1) : LARGE, [], "Save failed", { stallLimitMs: LIMIT }));
    if (size === "large") DrivenXhr.last.headersIn(status);
    await vi.advanceTimersByTimeAsync(LIMIT * 2);
    expect(result).toEqual(outcome);
    const letGo = size === "small" ? answer.state.cancelled && fetched.mock.calls[0][1].signal?.aborted : DrivenXhr.last.aborted;
    expect(letGo).toBe(true);
    expect(fetched).toHaveBeenCalledTimes(size === "small" ? 1 : 0);
  });
});
