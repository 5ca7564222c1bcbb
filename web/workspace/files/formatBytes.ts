const UNITS = ["B", "KB", "MB", "GB"];

/**
 * The workspace's size format: base 1024, one decimal with a trailing ".0"
 * dropped. The unit is chosen before rounding, so 1,048,575 reads "1024 KB".
 */
export function formatBytes(size: number): string {
  if (size === 0) return "0 B";
  const index = Math.floor(Math.log(size) / Math.log(1024));
  const value = Math.round((size / Math.pow(1024, index)) * 10) / 10;
  return `${value} ${UNITS[index] ?? ""}`;
}
