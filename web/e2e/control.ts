/**
 * A caller of the platform stand-in's control and test endpoints: JSON in,
 * the envelope's `data` out, and a thrown error for any status outside 2xx.
 */
export function platformControl(baseUrl: () => string) {
  return async function control<T = unknown>(method: string, path: string, body?: unknown): Promise<T> {
    const res = await fetch(baseUrl() + path, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!res.ok) throw new Error(`${method} ${path} answered ${res.status}`);
    return res.status === 204 ? (undefined as T) : ((await res.json()) as { data: T }).data;
  };
}
