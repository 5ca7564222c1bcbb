// Presigned transfers go straight to the object store from the page: the URL
// carries its own signature, so no bearer token or correlation id is sent
// (the store would reject or leak them).
//
// They bypass the REST client and its time limit, so they keep their own:
// a transfer ends once nothing has moved for `TRANSFER_STALL_LIMIT_MS`. A
// limit on the whole transfer would cut off a large file on a slow link that
// is still arriving.

type Body = Blob | ArrayBuffer | Uint8Array | string;

export const TRANSFER_STALL_LIMIT_MS = 30_000;
export const TRANSFER_STALLED = "The transfer stopped making progress";

export interface TransferOptions {
  /** How long the transfer may go without progress; the default in the app. */
  stallLimitMs?: number;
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

/** Races `work` against the watch, which `work` feeds with each sign of progress. */
async function watched<T>(limitMs: number, work: (moved: () => void, giveUp: AbortSignal) => Promise<T>): Promise<T> {
  const giveUp = new AbortController();
  const watch = stallWatch(limitMs, () => giveUp.abort());
  try {
    return await Promise.race([work(watch.moved, giveUp.signal), watch.stalled]);
  } finally {
    watch.stop();
  }
}

/** Every chunk of the body counts as progress. */
async function readText(response: Response, moved: () => void): Promise<string> {
  if (!response.body) return response.text();
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  let text = "";
  for (;;) {
    const { done, value } = await reader.read();
    moved();
    if (done) return text + decoder.decode();
    text += decoder.decode(value, { stream: true });
  }
}

async function fetchAnswer(url: string, init: RequestInit, limitMs: number, wantsBody: boolean): Promise<Answer> {
  return watched(limitMs, async (moved, giveUp) => {
    const response = await fetch(url, { ...init, signal: giveUp });
    moved();
    const ok = response.status >= 200 && response.status <= 299;
    if (!ok || !wantsBody) {
      void response.body?.cancel().catch(() => undefined);
      return { status: response.status, text: "" };
    }
    return { status: response.status, text: await readText(response, moved) };
  });
}

/**
 * Uploads go through XMLHttpRequest where the page has it: fetch reports
 * nothing while a body is sent, so only here can a slow upload that is still
 * moving be told from one that stopped.
 */
function xhrPut(url: string, body: Body, headers: Headers, limitMs: number): Promise<Answer> {
  return watched(limitMs, (moved, giveUp) => {
    const xhr = new XMLHttpRequest();
    return new Promise<Answer>((resolve, reject) => {
      giveUp.addEventListener("abort", () => xhr.abort(), { once: true });
      xhr.open("PUT", url);
      headers.forEach((value, name) => xhr.setRequestHeader(name, value));
      xhr.upload.onprogress = moved;
      xhr.onprogress = moved;
      xhr.onreadystatechange = moved;
      xhr.onload = () => resolve({ status: xhr.status, text: "" });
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
  { stallLimitMs = TRANSFER_STALL_LIMIT_MS }: TransferOptions = {},
): Promise<number> {
  const merged = new Headers();
  for (const set of headers) for (const [name, value] of Object.entries(set)) merged.set(name, value);
  const answer =
    typeof XMLHttpRequest === "undefined"
      ? await fetchAnswer(url, { method: "PUT", body: body as BodyInit, headers: merged }, stallLimitMs, false)
      : await xhrPut(url, body, merged, stallLimitMs);
  return answer.status;
}

/** PUT to a presigned URL (see `sendPresigned`); fails with `<failure> (<status>)` unless the store answered 2xx. */
export async function putPresigned(url: string, body: Body, headers: Record<string, string>[], failure: string, options?: TransferOptions): Promise<void> {
  expectOk({ status: await sendPresigned(url, body, headers, options) }, failure);
}

/** GET a presigned URL's body as text. */
export async function getPresignedText(url: string, failure: string, { stallLimitMs = TRANSFER_STALL_LIMIT_MS }: TransferOptions = {}): Promise<string> {
  return expectOk(await fetchAnswer(url, { method: "GET" }, stallLimitMs, true), failure).text;
}
