/**
 * What to tell the user about a thrown value: its own message when it has
 * one, else the fallback that names what failed. The platform's failures may
 * arrive as plain objects with a message, and a bare object or `undefined`
 * must never reach the screen as "[object Object]" or an empty line.
 */
export function errorText(thrown: unknown, fallback: string): string {
  if (typeof thrown === "string") return thrown.trim() ? thrown : fallback;
  if (thrown && typeof thrown === "object") {
    const message = (thrown as { message?: unknown }).message;
    if (typeof message === "string" && message.trim()) return message;
  }
  return fallback;
}

/** "Couldn't do this: <its message>", or the lead alone when the thrown value carries no message. */
export function withReason(lead: string, thrown: unknown): string {
  const reason = errorText(thrown, "");
  return reason ? `${lead}: ${reason}` : lead;
}
