// Presigned transfers go straight to the object store with a plain fetch: the
// URL carries its own signature, so no bearer token or correlation id is sent
// (the store would reject or leak them).

type Body = Blob | ArrayBuffer | Uint8Array | string;

/** Fails with `<failure> (<status>)` unless the store answers 2xx. */
async function expectOk(response: Response, failure: string): Promise<Response> {
  if (response.status < 200 || response.status > 299) {
    void response.body?.cancel().catch(() => undefined);
    throw new Error(`${failure} (${response.status})`);
  }
  return response;
}

/**
 * PUT to a presigned URL. `headers` are applied in order, so a later one of
 * the same name (case-insensitive) wins over an earlier one.
 */
export async function putPresigned(
  url: string,
  body: Body,
  headers: Record<string, string>[],
  failure: string,
): Promise<void> {
  const merged = new Headers();
  for (const set of headers) for (const [name, value] of Object.entries(set)) merged.set(name, value);
  await expectOk(await fetch(url, { method: "PUT", body: body as BodyInit, headers: merged }), failure);
}

/** GET a presigned URL's body as text. */
export async function getPresignedText(url: string, failure: string): Promise<string> {
  const response = await expectOk(await fetch(url, { method: "GET" }), failure);
  return response.text();
}
