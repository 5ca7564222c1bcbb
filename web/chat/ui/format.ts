// Small formatters of the chat screens.

/** "Just now", "5m ago", "3h ago", "2d ago". */
export function formatRelativeTime(timestamp: string | number, now: number = Date.now()): string {
  const then = typeof timestamp === "number" ? timestamp : Date.parse(timestamp);
  if (Number.isNaN(then)) return "";
  const minutes = Math.floor((now - then) / 60_000);
  if (minutes < 1) return "Just now";
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h ago`;
  return `${Math.floor(hours / 24)}d ago`;
}
