// Presigned transfers go straight to the object store from the page: the URL
// carries its own signature, so no bearer token or correlation id is sent
// (the store would reject or leak them).
//
// They bypass the REST client and its time limit, so they keep their own:
// a transfer ends once nothing has moved for `TRANSFER_STALL_LIMIT_MS`. A
// limit on the whole transfer would cut off a large file on a slow link that
// is still arriving. A store that keeps trickling is never cut off by that
// limit, so a transfer also ends when its caller gives up on it (`signal`),
// and however it ends its request is given up: a browser holds only a few
// connections to one store, and each transfer left open takes one of them.

type Body = Blob | ArrayBuffer | Uint8Array | string;

export const TRANSFER_STALL_LIMIT_MS = 30_000;
export const TRANSFER_STALLED = "The transfer stopped making progress";
export const TRANSFER_CANCELLED = "The transfer was cancelled";

/** A download whose body ran past the bytes its caller would take. */
export class TransferTooLargeError extends Error {
  constructor(readonly maxBytes: number) {
    super(`The file is larger than ${maxBytes} bytes`);
    this.name = "TransferTooLargeError";
  }
}

export interface TransferOptions {
  /** How long the transfer may go without progress; the default in the app. */
  stallLimitMs?: number;
  /** Ends the transfer once it aborts: nobody waits for it any more. */
  signal?: AbortSignal;
}

export interface DownloadOptions extends TransferOptions {
  /** The most bytes of the body read; a longer one fails with `TransferTooLargeError`. */
  maxBytes?: number;
}

interface Answer {
  status: number;
  text: string;
}

/**
 * A timer that fails the transfer unless `moved` is called at least once per
 * limit; `stalled` rejects when it fires, after `onStall` has given up the
 * request.
 */
function stallWatch(limitMs: number, onStall: () => void) {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let over = false;
  let fail: (error: Error) => void = () => {};
  const stalled = new Promise<never>((_, reject) => {
    fail = reject;
  });
  const moved = () => {
    clearTimeout(timer);
    // A last event of a transfer that already ended arms nothing.
    if (over) return;
    timer = setTimeout(() => {
      onStall();
      fail(new Error(TRANSFER_STALLED));
    }, limitMs);
  };
  moved();
  const stop = () => {
    over = true;
    clearTimeout(timer);
  };
  return { stalled, moved, stop };
}

/** Rejects once `signal` aborts; never settles without one. */
function whenCancelled(signal: AbortSignal | undefined): Promise<never> {
  return new Promise<never>((_, reject) => {
    if (!signal) return;
    const cancel = () => reject(new Error(TRANSFER_CANCELLED));
    if (signal.aborted) cancel();
    else signal.addEventListener("abort", cancel, { once: true });
  });
}

/**
 * Races `work` against the watch, which `work` feeds with each sign of
 * progress, and against the caller's `signal`. `giveUp` aborts once the race
 * is decided, whichever way: a request that is done lets go of nothing, one
 * that failed or was left lets go of its connection.
 */
async function watched<T>(limitMs: number, signal: AbortSignal | undefined, work: (moved: () => void, giveUp: AbortSignal) => Promise<T>): Promise<T> {
  const giveUp = new AbortController();
  const watch = stallWatch(limitMs, () => giveUp.abort());
  try {
    return await Promise.race([work(watch.moved, giveUp.signal), watch.stalled, whenCancelled(signal)]);
  } finally {
    watch.stop();
    giveUp.abort();
  }
}

/**
 * Every chunk of the body counts as progress. A body that fails, runs past
 * `maxBytes` or is given up is cancelled, so the store's connection is let go
 * at once.
 */
async function readText(response: Response, moved: () => void, maxBytes: number, giveUp: AbortSignal): Promise<string> {
  // A byte order mark is part of the stored text: a text saved back without
  // it would be three bytes short.
  const decoder = new TextDecoder("utf-8", { ignoreBOM: true });
  if (!response.body) return decoder.decode(await response.arrayBuffer());
  const reader = response.body.getReader();
  const letGo = () => void reader.cancel().catch(() => undefined);
  giveUp.addEventListener("abort", letGo, { once: true });
  let text = "";
  let bytes = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      moved();
      if (done) return text + decoder.decode();
      bytes += value.byteLength;
      if (bytes > maxBytes) throw new TransferTooLargeError(maxBytes);
      text += decoder.decode(value, { stream: true });
    }
  } catch (error) {
    letGo();
    throw error;
  }
}

interface FetchOptions {
  limitMs: number;
  signal?: AbortSignal;
  /** Read the body of a 2xx answer, up to `maxBytes`; otherwise it is dropped. */
  body?: { maxBytes: number };
}

async function fetchAnswer(url: string, init: RequestInit, { limitMs, signal, body }: FetchOptions): Promise<Answer> {
  return watched(limitMs, signal, async (moved, giveUp) => {
    const response = await fetch(url, { ...init, signal: giveUp });
    moved();
    const ok = response.status >= 200 && response.status <= 299;
    if (!ok || !body) {
      void response.body?.cancel().catch(() => undefined);
      return { status: response.status, text: "" };
    }
    return { status: response.status, text: await readText(response, moved, body.maxBytes, giveUp) };
  });
}

/**
 * Bodies up to this size are sent with fetch. Sending one takes a few seconds
 * on the slowest link the app is used on (some 9 KB/s would still fit it in
 * the stall limit), so nothing is lost by fetch reporting nothing while it
 * sends; and fetch has the store's status the moment it is in.
 */
export const SMALL_UPLOAD_BYTES = 256 * 1024;

/** XMLHttpRequest's state once the answer's status and headers are in. */
const HEADERS_RECEIVED = 2;

/**
 * Larger uploads go through XMLHttpRequest where the page has it: fetch
 * reports nothing while a body is sent, so only here can a slow upload that
 * is still moving be told from one that stopped. The upload is done once the
 * store's status is in: what the store says after it is not waited for (an
 * answer body that never ends would otherwise fail an upload the store took).
 * The browser has the status for the page only with the answer's first byte
 * (or its end), which is why small uploads do not come here.
 */
function xhrPut(url: string, body: Body, headers: Headers, { limitMs, signal }: FetchOptions): Promise<Answer> {
  return watched(limitMs, signal, (moved, giveUp) => {
    const xhr = new XMLHttpRequest();
    let loaded = false;
    return new Promise<Answer>((resolve, reject) => {
      // Given up once decided: a request still receiving its answer lets go of it.
      giveUp.addEventListener(
        "abort",
        () => {
          if (!loaded) xhr.abort();
        },
        { once: true },
      );
      xhr.open("PUT", url);
      headers.forEach((value, name) => xhr.setRequestHeader(name, value));
      xhr.upload.onprogress = moved;
      xhr.onprogress = moved;
      xhr.onreadystatechange = () => {
        moved();
        if (xhr.readyState >= HEADERS_RECEIVED && xhr.status !== 0) resolve({ status: xhr.status, text: "" });
      };
      xhr.onload = () => {
        loaded = true;
        resolve({ status: xhr.status, text: "" });
      };
      xhr.onerror = () => reject(new Error("Network error"));
      xhr.send(body as XMLHttpRequestBodyInit);
    });
  });
}

/** Fails with `<failure> (<status>)` unless the store answered 2xx. */
function expectOk<T extends { status: number }>(answer: T, failure: string): T {
  if (answer.status < 200 || answer.status > 299) throw new Error(`${failure} (${answer.status})`);
  return answer;
}

/**
 * The store's status for a PUT to a presigned URL; throws only when the
 * transfer itself fails or stalls. `headers` are applied in order, so a later
 * one of the same name (case-insensitive) wins over an earlier one.
 */
export async function sendPresigned(
  url: string,
  body: Body,
  headers: Record<string, string>[],
  { stallLimitMs = TRANSFER_STALL_LIMIT_MS, signal }: TransferOptions = {},
): Promise<number> {
  const merged = new Headers();
  for (const set of headers) for (const [name, value] of Object.entries(set)) merged.set(name, value);
  const options = { limitMs: stallLimitMs, signal };
  const answer =
    typeof XMLHttpRequest === "undefined" || byteLength(body) <= SMALL_UPLOAD_BYTES
      ? await fetchAnswer(url, { method: "PUT", body: body as BodyInit, headers: merged }, options)
      : await xhrPut(url, body, merged, options);
  return answer.status;
}

function byteLength(body: Body): number {
  if (typeof body !== "string") return body instanceof Blob ? body.size : body.byteLength;
  // Each character is one to three bytes: only a text near the bound is counted.
  if (body.length > SMALL_UPLOAD_BYTES || body.length * 3 <= SMALL_UPLOAD_BYTES) return body.length;
  return new TextEncoder().encode(body).byteLength;
}

/** PUT to a presigned URL (see `sendPresigned`); fails with `<failure> (<status>)` unless the store answered 2xx. */
export async function putPresigned(url: string, body: Body, headers: Record<string, string>[], failure: string, options?: TransferOptions): Promise<void> {
  expectOk({ status: await sendPresigned(url, body, headers, options) }, failure);
}

/** GET a presigned URL's body as text. */
export async function getPresignedText(
  url: string,
  failure: string,
  { stallLimitMs = TRANSFER_STALL_LIMIT_MS, signal, maxBytes = Infinity }: DownloadOptions = {},
): Promise<string> {
  return expectOk(await fetchAnswer(url, { method: "GET" }, { limitMs: stallLimitMs, signal, body: { maxBytes } }), failure).text;
}
