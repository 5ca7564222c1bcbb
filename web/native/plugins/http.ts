// The host's HTTP plugin as a fetch function: the host performs the request
// (its own TLS, proxy settings and cookie jar) and streams the body back in
// base64 chunks, each ending in one flag byte (1 on the last chunk).
import { base64ToBytes, bytesToBase64, invoke } from "../ipc";

export interface HostFetchInit extends RequestInit {
  maxRedirections?: number;
  /** Milliseconds. */
  connectTimeout?: number;
  proxy?: unknown;
  danger?: unknown;
}

interface FetchSendResponse {
  status: number;
  statusText: string;
  url: string;
  headers: [string, string][];
  rid: number;
}

const NULL_BODY_STATUSES = new Set([101, 103, 204, 205, 304]);
export const CANCELLED = "Request cancelled";

async function requestParts(input: RequestInfo | URL, init: HostFetchInit | undefined) {
  const request = input instanceof Request ? input : null;
  const url = request ? request.url : input instanceof URL ? input.href : String(input);
  const method = (init?.method ?? request?.method ?? "GET").toUpperCase();
  const headers = new Headers(request?.headers);
  new Headers(init?.headers).forEach((value, name) => headers.set(name, value));

  let bytes: Uint8Array | null = null;
  if (init?.body !== undefined && init.body !== null) {
    // Let the platform serialise the body (strings, forms, blobs) and pick
    // the content type it implies.
    const probe = new Request("http://body.invalid/", { method: "POST", body: init.body });
    const implied = probe.headers.get("content-type");
    if (implied && !headers.has("content-type")) headers.set("content-type", implied);
    bytes = new Uint8Array(await probe.arrayBuffer());
  } else if (request && request.body !== null) {
    bytes = new Uint8Array(await request.clone().arrayBuffer());
  }
  return { url, method, headers, bytes };
}

function bodyStream(rid: number): ReadableStream<Uint8Array> {
  return new ReadableStream<Uint8Array>({
    async pull(controller) {
      // A pull that enqueues nothing is not repeated, so an empty chunk
      // before the end must not end this one.
      for (;;) {
        const chunk = base64ToBytes(await invoke<string>("plugin:http|fetch_read_body", { rid }));
        const data = chunk.subarray(0, Math.max(0, chunk.length - 1));
        const last = chunk.length === 0 || chunk[chunk.length - 1] === 1;
        if (data.length > 0) controller.enqueue(data);
        if (last) controller.close();
        if (last || data.length > 0) return;
      }
    },
    async cancel() {
      await invoke("plugin:http|fetch_cancel_body", { rid }).catch(() => undefined);
    },
  });
}

export async function fetch(input: RequestInfo | URL, init?: HostFetchInit): Promise<Response> {
  const signal = init?.signal ?? (input instanceof Request ? input.signal : undefined);
  if (signal?.aborted) throw new Error(CANCELLED);

  const { url, method, headers, bytes } = await requestParts(input, init);
  const rid = await invoke<number>("plugin:http|fetch", {
    clientConfig: {
      method,
      url,
      headers: [...headers.entries()],
      data: bytes && bytes.length > 0 ? bytesToBase64(bytes) : null,
      maxRedirections: init?.maxRedirections,
      connectTimeout: init?.connectTimeout,
      proxy: init?.proxy,
      danger: init?.danger,
    },
  });

  const abort = () => void invoke("plugin:http|fetch_cancel", { rid }).catch(() => undefined);
  if (signal?.aborted) abort();
  signal?.addEventListener("abort", abort, { once: true });

  let head: FetchSendResponse;
  try {
    head = await invoke<FetchSendResponse>("plugin:http|fetch_send", { rid });
  } catch (error) {
    if (signal?.aborted) throw new Error(CANCELLED);
    throw error;
  } finally {
    signal?.removeEventListener("abort", abort);
  }

  const body = NULL_BODY_STATUSES.has(head.status) ? null : bodyStream(head.rid ?? rid);
  if (body && signal) {
    signal.addEventListener("abort", () => void body.cancel().catch(() => undefined), { once: true });
  }
  // The Response constructor accepts statuses 200 to 599 only.
  const response = new Response(body, {
    status: head.status >= 200 && head.status <= 599 ? head.status : 200,
    statusText: head.statusText,
    headers: head.headers,
  });
  Object.defineProperty(response, "url", { value: head.url });
  return response;
}
