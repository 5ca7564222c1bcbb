import { afterEach, beforeEach, expect, it } from "vitest";
import { createApiGroups, type ApiGroups } from "../ApiGroups";
import { ApiClient, type ApiResult } from "../client";
import { installRecordingFetch, jsonResponse } from "../testing/recordingFetch";

export const BASE_URL = "https://api.zelm.test";

/** The body a request must carry: JSON (compared as serialised text, so key order counts) or raw text. */
export type ExpectedBody = { json: unknown } | { text: string };

/**
 * One row: what the caller does, then the request it must produce. A null URL
 * means the call is refused: it fails without any request leaving.
 */
export type RequestRow = [
  label: string,
  call: (api: ApiGroups) => Promise<ApiResult<unknown>>,
  method: string,
  url: string | null,
  body?: ExpectedBody,
];

export const json = (value: unknown): ExpectedBody => ({ json: value });
export const text = (value: string): ExpectedBody => ({ text: value });

/** Runs a table of rows against a recording fetch, one test per row. */
export function requestTable(rows: RequestRow[]) {
  let fetch: ReturnType<typeof installRecordingFetch>;
  let api: ApiGroups;

  beforeEach(() => {
    fetch = installRecordingFetch();
    api = createApiGroups(new ApiClient({ apiBaseUrl: BASE_URL, getToken: async () => "tok_test" }));
  });
  afterEach(() => fetch.restore());

  it.each(rows)("%s", async (_label, call, method, url, body) => {
    fetch.answer(jsonResponse(200, { data: { echoed: true } }));
    const result = await call(api);

    if (url === null) {
      expect(result.ok).toBe(false);
      expect(fetch.calls).toHaveLength(0);
      return;
    }
    expect(result.ok).toBe(true);
    expect(fetch.calls).toHaveLength(1);
    const [sent] = fetch.calls;
    expect(sent.init.method ?? "GET").toBe(method);
    expect(sent.url).toBe(BASE_URL + url);
    if (body === undefined) expect(sent.init.body).toBeUndefined();
    else if ("text" in body) expect(sent.init.body).toBe(body.text);
    else expect(sent.init.body).toBe(JSON.stringify(body.json));
  });
}
