// The platform stand-in's test controls as one call: JSON in, the answer's
// data out, a failed status thrown.
export type PlatformControl = <T = unknown>(method: string, path: string, body?: unknown) => Promise<T>;

export function platformControl(origin: () => string): PlatformControl {
  return async <T>(method: string, path: string, body?: unknown): Promise<T> => {
    const res = await fetch(origin() + path, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!res.ok) throw new Error(`${method} ${path} answered ${res.status}`);
    return res.status === 204 ? (undefined as T) : ((await res.json()) as { data: T }).data;
  };
}
