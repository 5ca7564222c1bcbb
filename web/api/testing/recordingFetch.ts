import { vi } from "vitest";

export interface RecordedCall {
  url: string;
  init: RequestInit;
  headers: Headers;
}

type Answer = Response | (() => Response | Promise<Response>) | Error | string;

/**
 * Replaces the page's fetch with a double that records each call and answers
 * from a queue (a Response, a thrower, or something to throw). Response
 * bodies are spied on so a test can tell whether the client read them.
 */
export function installRecordingFetch() {
  const calls: RecordedCall[] = [];
  const answers: Answer[] = [];
  const bodyReads = vi.fn();

  const fetchDouble = vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
    calls.push({ url: String(input), init, headers: new Headers(init.headers) });
    const answer = answers.shift();
    if (answer === undefined) throw new Error("recording fetch: no answer queued");
    if (answer instanceof Error || typeof answer === "string") throw answer;
    const response = typeof answer === "function" ? await answer() : answer;
    for (const reader of ["json", "text", "arrayBuffer", "blob"] as const) {
      const original = response[reader].bind(response);
      Object.defineProperty(response, reader, {
        value: (...args: []) => {
          bodyReads(reader);
          return original(...args);
        },
      });
    }
    return response;
  });
  vi.stubGlobal("fetch", fetchDouble);

  return {
    calls,
    bodyReads,
    /** Queue the next answers, in order. */
    answer(...next: Answer[]) {
      answers.push(...next);
    },
    restore() {
      vi.unstubAllGlobals();
    },
  };
}

export function jsonResponse(status: number, body: unknown): Response {
  return new Response(JSON.stringify(body), { status, headers: { "Content-Type": "application/json" } });
}

export function textResponse(status: number, text: string | null): Response {
  return new Response(text, { status, headers: { "Content-Type": "text/html" } });
}
