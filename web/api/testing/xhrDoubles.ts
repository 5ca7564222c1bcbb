import { vi } from "vitest";

/** What the app's uploads use of an XMLHttpRequest: the request it was given and the handlers it set. */
export class XhrDouble {
  readonly upload = { onprogress: null as (() => void) | null };
  onprogress: (() => void) | null = null;
  onreadystatechange: (() => void) | null = null;
  onload: (() => void) | null = null;
  onerror: (() => void) | null = null;
  status = 0;
  method = "GET";
  url = "";
  readonly headers = new Headers();

  open(method: string, url: string) {
    this.method = method;
    this.url = url;
  }

  setRequestHeader(name: string, value: string) {
    this.headers.set(name, value);
  }
}

/**
 * An XMLHttpRequest that sends through the page's fetch, so a test's fetch
 * double records and answers uploads as it does every other request. It
 * reports no progress: the upload's bytes are handed over at once.
 */
class FetchBackedXhr extends XhrDouble {
  private readonly aborted = new AbortController();

  send(body?: BodyInit | null) {
    fetch(this.url, { method: this.method, body, headers: this.headers, signal: this.aborted.signal }).then(
      (response) => {
        this.status = response.status;
        this.onload?.();
      },
      () => this.onerror?.(),
    );
  }

  abort() {
    this.aborted.abort();
  }
}

export function installFetchBackedXhr() {
  vi.stubGlobal("XMLHttpRequest", FetchBackedXhr);
}
