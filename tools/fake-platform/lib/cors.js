// The web UI runs from a loopback dev/test server or from the host's own
// scheme; no other origin may read the stand-in's answers.

const LOOPBACK_HOSTS = new Set(["127.0.0.1", "localhost", "[::1]"]);
const APP_ORIGIN = "zelm-app://localhost";

export function isAllowedOrigin(origin) {
  if (!origin) return false;
  if (origin === APP_ORIGIN) return true;
  try {
    const url = new URL(origin);
    return (url.protocol === "http:" || url.protocol === "https:") && LOOPBACK_HOSTS.has(url.hostname);
  } catch {
    return false;
  }
}

/** Headers that let an allowed origin read the answer; none for anyone else. */
export function corsHeaders(req) {
  const origin = req.headers.origin;
  if (!isAllowedOrigin(origin)) return {};
  return {
    "Access-Control-Allow-Origin": origin,
    "Access-Control-Allow-Credentials": "true",
    "Access-Control-Expose-Headers": "x-correlation-id, etag",
    Vary: "Origin",
  };
}

/** Answer a preflight. Gives false when the request is not one. */
export function handlePreflight(req, res) {
  if (req.method !== "OPTIONS" || !req.headers["access-control-request-method"]) return false;
  if (!isAllowedOrigin(req.headers.origin)) {
    res.writeHead(403, { "Content-Type": "application/json" });
    res.end(JSON.stringify({ message: "Origin not allowed" }));
    return true;
  }
  res.writeHead(204, {
    ...corsHeaders(req),
    "Access-Control-Allow-Methods": "GET, POST, PUT, PATCH, DELETE, OPTIONS",
    "Access-Control-Allow-Headers":
      req.headers["access-control-request-headers"] ?? "Authorization, Content-Type, x-correlation-id",
    "Access-Control-Max-Age": "600",
  });
  res.end();
  return true;
}
